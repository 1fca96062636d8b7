#pragma once
// What went wrong with a track file: which file, which field, and why (the
// error every data reader of content/ gives).
#include "content/data/DataError.h"

namespace content::track {

using TrackError = content::DataError;
using content::JoinMessages;

}  // namespace content::track
