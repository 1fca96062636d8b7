#pragma once
// Puts the kart's sound on a kart built by BuildDefaultKart: four sound players
// on child objects of the kart (engine, boost, tyres, one-shots) with the
// synthesised clips, a KartAudio with this game's tuning, and the listeners on
// the kart's events (jump, land, boost start, boost failure, collision).
// Item use and item hit handlers are on KartAudio for the item holder to call.
// The KartAudio ends up on the kart's own object (kart.GetComponent<Skidpan::KartAudio>()).
#include "kart/Kart.h"

// Adds the sound to the kart, once: a second call on the same kart only logs a warning.
void AttachKartSound(Skidpan::Kart& kart);
