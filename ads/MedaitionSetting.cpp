#include "ads/MedaitionSetting.h"

// Filled from the deployment settings at start (content/ads/AdsConfig).
std::string MedaitionSetting::bannerAdId;
std::string MedaitionSetting::IntertetitalAdId;
std::string MedaitionSetting::rewardedAdId;
std::string MedaitionSetting::mrecAdId;
std::string MedaitionSetting::AppOpenAdUnitId;
