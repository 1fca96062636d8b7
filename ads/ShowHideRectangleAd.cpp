/*
 * Ties the medium rectangle to its object's activation, and does nothing without a manager.
 */
#include "ads/ShowHideRectangleAd.h"

#include "ads/AdsPluginScript.h"

void ShowHideRectangleAd::OnActivate() {
  if (AdsPluginScript::instance) AdsPluginScript::instance->ShowMrec();
}

void ShowHideRectangleAd::OnDeactivate() {
  if (AdsPluginScript::instance) AdsPluginScript::instance->HideMrec();
}
