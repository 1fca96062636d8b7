#pragma once
// The five ad unit identifiers of the advertising account (16 lowercase
// hexadecimal digits each). They are deployment settings, filled from
// assets/config/ads.json before the manager starts (content/ads).
#include <string>

class MedaitionSetting {
 public:
  static std::string bannerAdId;
  static std::string IntertetitalAdId;
  static std::string rewardedAdId;
  static std::string mrecAdId;
  static std::string AppOpenAdUnitId;
};
