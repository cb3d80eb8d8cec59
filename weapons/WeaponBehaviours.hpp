#pragma once
// Every weapon and helper that had its behaviour here before the weapons had folders of their own,
// for the callers that include them all at once. New code includes a weapon's own header.
#include "weapons/WeaponBehaviour.hpp"
#include "weapons/artillery/ArtilleryGunItem.hpp"
#include "weapons/blazer/BlazerItem.hpp"
#include "weapons/excavator/Excavator.hpp"
#include "weapons/flamethrower/FireGunItem.hpp"
#include "weapons/hammer/HammerItem.hpp"
#include "weapons/harpoon/HarpoonItem.hpp"
#include "weapons/laser/LaserBeam.hpp"
#include "weapons/minigun/MiniGunItem.hpp"
#include "weapons/nitro/NosItem.hpp"
#include "weapons/rocket/RocketItem.hpp"
#include "weapons/saw/CircularSawItem.hpp"
#include "weapons/shield/ShieldItem.hpp"
#include "weapons/shotgun/ShotgunItem.hpp"
#include "weapons/spear/Spear.hpp"
#include "weapons/tesla/TeslaGunItem.hpp"
