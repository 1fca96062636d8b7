#pragma once
// A small picture of a kart model for menus (the garage's car row): the body,
// driver and wheels drawn on the CPU from a three-quarter front view with flat
// light, on a clear background. Needs no GPU, so a headless run makes the
// same pixels; a few milliseconds for a 160-pixel picture.
#include "content/kart_model/KartModel.h"
#include "engine/render/Texture.h"

namespace content {

// A size x size RGBA picture (size 8..1024, else clamped) of the model, fitted
// to the picture with a small margin; alpha is the model's coverage.
engine::Bitmap DrawKartPicture(const KartModel& model, int size);

}  // namespace content
