/*
 * Passes a button press to the running manager, if there is one.
 */
#include "ads/PrivacyLink.h"

#include "ads/AdsPluginScript.h"

void PrivacyLink::Privacy() {
  if (AdsPluginScript::instance) AdsPluginScript::instance->ShowPrivacyDialog();
}
