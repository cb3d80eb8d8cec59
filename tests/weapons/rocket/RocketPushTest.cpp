// A rocket hit pushes the struck truck's body away from the contact and always down, with the full
// push strength as the downward part before the limit.
#include <gtest/gtest.h>

#include "tests/weapons/WeaponFixture.hpp"
#include "weapons/WeaponContract.hpp"

namespace {

using eng::Vector3;
using Vornik::QV::Weapon::PushLean;
using Vornik::QV::Weapon::WeaponForces;
using weapontest::WeaponFixture;

class RocketPushTest : public WeaponFixture {};

TEST_F(RocketPushTest, ARocketHitPushesTheBodyDownAndAwayFromTheContact) {
  // Base 400 on a truck of 5 parts, a Plastic launcher, a 50 % share, a 20 ms step: k = 16000.
  const float k = 0.5f * 400 * 4 * 0.02f * 1000;
  const Vector3 body(2, 1, 0);
  struct Case {
    const char* what;
    Vector3 contact;
    float limit;
    Vector3 expected;
  };
  const float s = std::sqrt(0.5f);
  for (const Case& c : {
           Case{"struck from above", body + Vector3(0, 1, 0), 1e9f, Vector3(0, -k, 0)},
           Case{"struck from below", body + Vector3(0, -1, 0), 1e9f, Vector3(0, -k, 0)},
           Case{"struck in front", body + Vector3(1, 0, 0), 1e9f, Vector3(-k, -k, 0)},
           Case{"struck from behind and above", body + Vector3(-1, 1, 0), 1e9f, Vector3(s * k, -k, 0)},
           Case{"struck on the body's own point", body, 1e9f, Vector3(0, -k, 0)},
           Case{"limited, direction kept", body + Vector3(1, 0, 0), 10000, Vector3(-s * 10000, -s * 10000, 0)},
       }) {
    SCOPED_TRACE(c.what);
    const Vector3 push =
        WeaponForces::BodyPushImpulse(400, 5, ItemLevelType::Plastic, body, c.contact, c.limit, 0.02f, PushLean::AwayAndDown);
    trucktest::ExpectVectorNear(push, c.expected, 1);
  }
  // Any other weapon's push keeps to the line from the body to the contact.
  const Vector3 missile = WeaponForces::BodyPushImpulse(400, 5, ItemLevelType::Plastic, body, body + Vector3(0, -1, 0),
                                                        1e9f, 0.02f);
  trucktest::ExpectVectorNear(missile, Vector3(0, k, 0), 1);
}

}  // namespace
