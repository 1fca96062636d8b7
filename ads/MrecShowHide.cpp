/*
 * Shows the medium rectangle while its object is active; without a manager nothing happens.
 */
#include "ads/MrecShowHide.h"

#include "ads/AdsPluginScript.h"

void MrecShowHide::OnActivate() {
  if (AdsPluginScript::instance) AdsPluginScript::instance->ShowMrec();
}

void MrecShowHide::OnDeactivate() {
  if (AdsPluginScript::instance) AdsPluginScript::instance->HideMrec();
}
