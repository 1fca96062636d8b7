/*
 * Shows the medium rectangle on activation and hides it on deactivation, given a manager.
 */
#include "ads/ShowHideRectangleAds.h"

#include "ads/AdsPluginScript.h"

void ShowHideRectangleAds::OnActivate() {
  if (AdsPluginScript::instance) AdsPluginScript::instance->ShowMrec();
}

void ShowHideRectangleAds::OnDeactivate() {
  if (AdsPluginScript::instance) AdsPluginScript::instance->HideMrec();
}
