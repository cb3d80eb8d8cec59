/*
 * Builds the pilots that sit on a truck's body, one figure per look, and ties them to the body's
 * seat. AddTo makes a holder and calls Figure for each look; Figure sets torso, head and four
 * limbs side by side under one root, each with a rigidbody and a collider, and hinges the head and
 * limbs to the torso. This physics starts switched off while an animator moves the seated figure;
 * StickmanController receives the bodies and colliders for the fall. Suit meshes, materials and
 * the pose are built once and shared, so changing one affects every figure that uses it.
 */
#include "opponents/PilotFigures.hpp"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Joint.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Animation.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Particles.hpp"
#include "engine/ui/UiKit.hpp"
#include "opponents/CharacterSelectSystem.hpp"
#include "opponents/PilotLooks.hpp"
#include "opponents/StickmanController.hpp"
#include "truck/parts/GameItemClasses.hpp"
#include "truck/parts/MeshDistort.hpp"

namespace PilotFigures {

namespace {

using eng::Color;
using eng::PrimitiveType;
using eng::Vector3;
using PilotLooks::Headgear;
using PilotLooks::Look;

// The seat: on top of the hull behind the cabin, in the body's middle plane.
constexpr Vector3 kSeatPoint{-0.22f, 0.25f, 0};
constexpr float kFigureScale = 1.2f;  // a figure stands about half a cell high
// Torso 8, head 2 and four limbs of 1.5 each add up to 16 for the whole figure. Changing any of
// these masses changes how high the same push throws it.
constexpr float kTorsoMass = 8;  // with the limbs, a pushed pilot of 100 rises about a metre and a half
constexpr float kHeadMass = 2;
constexpr float kLimbMass = 1.5f;

std::shared_ptr<eng::Material> Flat(const std::string& name, Color c) {
  return eng::Material::Create("Standard", name, c);
}

struct Materials {
  std::shared_ptr<eng::Material> suit, skin, accent, dark;
};

// One set per character, shared by every body's figure of it.
const Materials& MaterialsOf(const Look& look) {
  // The sets are filled in the order of PilotLooks::All() but picked by the character's enum
  // value. The looks must therefore be listed in enum order, from 0 and without gaps, or a pilot
  // gets another's colours or the index runs past the end. The dark material is one object common
  // to all sets.
  static const std::vector<Materials> sets = [] {
    std::vector<Materials> out;
    const auto dark = Flat("MAT_Pilot Eyes", Color(0.05f, 0.05f, 0.06f));
    for (const Look& l : PilotLooks::All()) {
      const std::string n = std::string("MAT_Pilot ") + l.name;
      out.push_back({Flat(n + " Suit", l.suit), Flat(n + " Face", l.skin), Flat(n + " Accent", l.accent), dark});
    }
    return out;
  }();
  return sets[static_cast<size_t>(look.character)];
}

const std::shared_ptr<eng::Material>& White() {
  static const auto white = Flat("MAT_Pilot White", Color::white());
  return white;
}

// The layer is copied from the parent at creation, so the body's layer passes down through holder,
// root and bones to the smallest piece. A later change of the body's layer is not carried down
// from here.
eng::Object* Child(eng::Object& parent, const std::string& name, Vector3 at) {
  eng::Object* o = eng::World::Current().CreateObject(name, &parent.transform());
  o->transform().SetLocalPosition(at);
  o->SetLayer(parent.layer());
  return o;
}

// Pieces are for show only: they get no collider or rigidbody and simply follow the bone they hang
// on.
void Piece(eng::Object& parent, PrimitiveType mesh, Vector3 at, Vector3 scale, std::shared_ptr<eng::Material> m,
           Vector3 euler = {}) {
  eng::Object* o = Child(parent, "Piece", at);
  o->transform().SetLocalScale(scale);
  o->transform().SetLocalEulerAngles(euler);
  o->AddComponent<eng::MeshRenderer>(eng::Mesh::Primitive(mesh), std::move(m));
}

// A piece of the suit: one mesh of two parts, the bare end (collar, hand, foot) in the face's
// material (slot 0) and the cloth in the suit's (slot 1), as the enemy's red recolouring expects.
std::shared_ptr<eng::Mesh> SuitPiece(Vector3 cloth, Vector3 end, Vector3 endAt) {
  auto clothMesh = eng::Mesh::BevelledBox(cloth, 0.02f);
  auto endMesh = eng::Mesh::Box(end);
  auto m = std::make_shared<eng::Mesh>();
  m->name = "Pilot Suit";
  std::vector<Vector3> v = endMesh->vertices();
  // Only the bare end is moved; the cloth stays centred on the bone's origin, where the bone's box
  // collider is centred too.
  for (Vector3& p : v) p = p + endAt;
  std::vector<int> endTris = endMesh->GetTriangles(0);
  std::vector<int> clothTris;
  // The cloth's triangles count from its own first vertex, but its vertices are stored after the
  // end's. Each index is shifted by that number: were there 24 end vertices, cloth index 0 would
  // become 24.
  const int base = static_cast<int>(v.size());
  for (const Vector3& p : clothMesh->vertices()) v.push_back(p);
  for (int i : clothMesh->GetTriangles(0)) clothTris.push_back(base + i);
  m->SetVertices(std::move(v));
  m->SetSubMeshCount(2);
  m->SetTriangles(std::move(endTris), 0);
  m->SetTriangles(std::move(clothTris), 1);
  m->RecalculateNormals();
  m->RecalculateBounds();
  return m;
}

// One shared mesh per limb size: a sleeve or trouser leg ending in a hand or a foot.
std::shared_ptr<eng::Mesh> LimbMesh(Vector3 size) {
  // Sizes closer than about 0.00001 count as the same. The figures use one size for legs and one
  // for arms, so two meshes serve all of them; entries are kept for the life of the program.
  static std::vector<std::pair<Vector3, std::shared_ptr<eng::Mesh>>> made;
  for (const auto& [at, mesh] : made)
    if ((at - size).sqrMagnitude() < 1e-10f) return mesh;
  // The end is 0.04 long and 15 percent thicker than the cloth. For a leg 0.22 long the cloth
  // takes 0.18, from -0.09 to 0.09, and the foot, centred at 0.11, runs from 0.09 to 0.13. The two
  // meet without a gap, and the foot reaches 0.02 past the leg's collider.
  const Vector3 end(0.04f, size.y * 1.15f, size.z * 1.15f);
  auto mesh = SuitPiece(Vector3(size.x - end.x, size.y, size.z), end, Vector3(size.x / 2, 0, 0));
  made.emplace_back(size, mesh);
  return mesh;
}

void Suit(eng::Object& bone, const std::shared_ptr<eng::Mesh>& mesh, const Materials& m) {
  eng::Object* suit = Child(bone, "Suit", Vector3());
  // The material order must match the mesh's slots, face first and suit second.
  suit->AddComponent<eng::SkinnedMeshRenderer>(mesh)->SetSharedMaterials({m.skin, m.suit});
}

// The body is kinematic as well as disabled, so enabling it alone does not yet let gravity or the
// joints move the bone.
eng::Rigidbody* Bone(eng::Object& bone, float mass) {
  auto* rb = bone.AddComponent<eng::Rigidbody>();
  rb->SetMass(mass);
  rb->SetIsKinematic(true);
  rb->SetEnabled(false);  // out of the physics until the fall
  rb->SetDrag(0.1f);
  rb->SetAngularDrag(0.5f);
  return rb;
}

// The collider starts off so that a seated figure does not push against the truck it sits on. It
// is returned for the caller to set its size.
template <class C>
C* BoneCollider(eng::Object& bone) {
  auto* c = bone.AddComponent<C>();
  c->SetEnabled(false);
  return c;
}

// The hinge turns about z, so a bone swings in the x-y plane, between the low and high angles in
// degrees. The anchor is given in the bone's own space.
void Hinge(eng::Object& bone, eng::Rigidbody& torso, Vector3 anchor, float low, float high) {
  auto* joint = bone.AddComponent<eng::HingeJoint>();
  joint->SetConnectedBody(&torso);
  joint->SetAnchor(anchor);
  joint->SetAxis(Vector3(0, 0, 1));
  joint->SetUseLimits(true);
  joint->SetLimits({low, high, 0});
  joint->SetEnabled(false);  // the ragdoll's pose takes it on
}

// Positions are relative to the head's centre, whose sphere has a radius of 0.085, so the headgear
// turns with the head and must be placed around that radius.
void AddHeadgear(eng::Object& head, const Look& look, const Materials& m) {
  using P = PrimitiveType;
  switch (look.headgear) {
    case Headgear::Helmet:
      Piece(head, P::Sphere, {0, 0.035f, 0}, {0.2f, 0.13f, 0.2f}, m.accent);
      Piece(head, P::Box, {0.05f, 0.02f, 0}, {0.12f, 0.02f, 0.2f}, m.accent);
      break;
    case Headgear::CatEars:
      Piece(head, P::Wedge, {-0.04f, 0.09f, 0}, {0.05f, 0.07f, 0.04f}, m.suit);
      Piece(head, P::Wedge, {0.05f, 0.09f, 0}, {0.05f, 0.07f, 0.04f}, m.suit, {0, 180, 0});
      Piece(head, P::Box, {0.085f, -0.01f, -0.05f}, {0.07f, 0.006f, 0.006f}, m.dark);
      break;
    case Headgear::Flower:
      Piece(head, P::Cylinder, {0, 0.09f, -0.04f}, {0.13f, 0.02f, 0.13f}, m.accent, {90, 0, 0});
      Piece(head, P::Sphere, {0, 0.09f, -0.055f}, {0.05f, 0.05f, 0.05f}, m.dark);
      break;
    case Headgear::SantaHat:
      Piece(head, P::Wedge, {-0.01f, 0.1f, 0}, {0.16f, 0.14f, 0.16f}, m.suit);
      Piece(head, P::Box, {0, 0.05f, 0}, {0.19f, 0.03f, 0.19f}, m.accent);
      Piece(head, P::Sphere, {-0.08f, 0.17f, 0}, {0.045f, 0.045f, 0.045f}, m.accent);
      Piece(head, P::Sphere, {0.02f, -0.06f, -0.02f}, {0.13f, 0.09f, 0.14f}, m.accent);  // the beard
      break;
    // The bib itself belongs on the chest, so Figure adds it to the torso.
    case Headgear::Bib:
      Piece(head, P::Box, {0, 0.075f, 0}, {0.17f, 0.025f, 0.17f}, m.suit);  // a cap of the tracksuit
      break;
    case Headgear::Mask:
      // The shell's radius is 0.089, just over the head's 0.085, but its centre is shifted by
      // about 0.007 towards +x and -z. It covers the face side and leaves a sliver of the head
      // bare on the opposite side.
      Piece(head, P::Sphere, {0.005f, 0, -0.005f}, {0.178f, 0.178f, 0.178f}, m.accent);
      Piece(head, P::Cylinder, {0.02f, 0, -0.088f}, {0.07f, 0.01f, 0.07f}, White(),
            {90, 0, 0});
      break;
    case Headgear::Antlers:
      for (float z : {-0.04f, 0.04f}) {
        Piece(head, P::Box, {-0.02f, 0.12f, z}, {0.02f, 0.1f, 0.02f}, m.accent, {0, 0, 15});
        Piece(head, P::Box, {0.01f, 0.15f, z}, {0.06f, 0.02f, 0.02f}, m.accent, {0, 0, 30});
      }
      Piece(head, P::Sphere, {0.085f, -0.015f, 0}, {0.04f, 0.04f, 0.04f}, m.dark);  // the nose
      break;
    case Headgear::ElfHat:
      Piece(head, P::Wedge, {-0.02f, 0.12f, 0}, {0.14f, 0.18f, 0.14f}, m.suit);
      Piece(head, P::Sphere, {-0.085f, 0.2f, 0}, {0.04f, 0.04f, 0.04f}, m.accent);
      Piece(head, P::Wedge, {-0.02f, 0.0f, -0.08f}, {0.03f, 0.06f, 0.02f}, m.skin);
      break;
    case Headgear::TopHat:
      Piece(head, P::Cylinder, {0, 0.11f, 0}, {0.11f, 0.06f, 0.11f}, m.dark);
      Piece(head, P::Cylinder, {0, 0.07f, 0}, {0.17f, 0.01f, 0.17f}, m.dark);
      Piece(head, P::Cylinder, {0.1f, -0.01f, 0}, {0.025f, 0.04f, 0.025f}, m.accent, {0, 0, 90});  // the carrot
      break;
  }
}

std::shared_ptr<const eng::AnimatorController> SeatedPose() {
  static const std::shared_ptr<const eng::AnimatorController> controller = [] {
    // Tracks find their bones by name, so "Head" and "Arm Front" must stay the names Figure gives
    // them. The first and last keys are equal, so the 1.6 second loop has no jump, and the arm
    // starts from the -35 degrees it is built with.
    auto clip = std::make_shared<eng::AnimationClip>("Seated", 1.6f, true);
    clip->AddTrack("Head", eng::AnimatedProperty::LocalEulerAngles, {{0, Vector3(0, 0, 0)}, {0.8f, Vector3(0, 0, 6)}, {1.6f, Vector3(0, 0, 0)}});
    clip->AddTrack("Arm Front", eng::AnimatedProperty::LocalEulerAngles,
                   {{0, Vector3(0, 0, -35)}, {0.8f, Vector3(0, 0, -28)}, {1.6f, Vector3(0, 0, -35)}});
    auto c = std::make_shared<eng::AnimatorController>();
    c->name = "Pilot Seated";
    c->AddState("Seated", clip);
    return c;
  }();
  return controller;
}

// The effect loops once started, so it sprays until something stops it. At 60 particles a second
// living 0.6 seconds each, about 36 are in the air at a time.
eng::ParticleSystem* DeathEffect(eng::Object& torso, const char* name, Color start) {
  eng::Object* o = Child(torso, name, Vector3());
  // The cone sprays along its local z axis; this turn points it upwards.
  o->transform().SetLocalEulerAngles(Vector3(-90, 0, 0));
  auto* ps = o->AddComponent<eng::ParticleSystem>();
  ps->main.duration = 1;
  ps->main.loop = true;
  ps->main.playOnAwake = false;
  ps->main.startLifetime = 0.6f;
  ps->main.startSpeed = 2.5f;
  ps->main.startSize = 0.09f;
  ps->main.startColor = start;
  ps->main.gravityModifier = 0.3f;
  // In world space, sparks already out stay where they are instead of being dragged along by the
  // falling torso.
  ps->main.simulationSpace = eng::ParticleSystem::SimulationSpace::World;
  ps->emission.rateOverTime = 60;
  ps->shape.angle = 70;
  ps->shape.radius = 0.08f;
  // One white disc material serves both effects of every figure; the colour comes from each
  // system's startColor.
  static const auto material = [] {
    auto m = eng::Material::Create("Sprites/Default", "Pilot Death Sparks");
    m->SetMainTexture(eng::ui::kit::DiscSprite(32)->texture());
    return m;
  }();
  ps->SetSharedMaterial(material);
  return ps;
}

StickmanController* Figure(eng::Object& holder, Vornik::QV::GameItems::Seat& seat, const Look& look) {
  using P = PrimitiveType;
  const Materials& m = MaterialsOf(look);
  eng::Object* root = Child(holder, std::string("Pilot ") + look.name, kSeatPoint);
  root->transform().SetLocalScale(Vector3(kFigureScale, kFigureScale, kFigureScale));
  auto* pilot = root->AddComponent<StickmanController>();
  pilot->CharacterType = look.character;
  pilot->gameItem.Reset(&seat);

  eng::Object* torso = Child(*root, "Torso", Vector3(0, 0.13f, 0));
  eng::Rigidbody* torsoBody = Bone(*torso, kTorsoMass);
  BoneCollider<eng::BoxCollider>(*torso)->SetSize(Vector3(0.16f, 0.22f, 0.15f));
  // The collar is centred at 0.12 and 0.04 high, so it ends at 0.14, which leaves 0.03 showing
  // above the cloth's top at 0.11.
  static const auto torsoMesh = SuitPiece(Vector3(0.16f, 0.22f, 0.15f), Vector3(0.07f, 0.04f, 0.07f), Vector3(0, 0.12f, 0));
  Suit(*torso, torsoMesh, m);
  if (look.headgear == Headgear::Bib)
    Piece(*torso, P::Box, {0.02f, 0.0f, -0.08f}, {0.09f, 0.09f, 0.01f}, White());

  eng::Object* head = Child(*root, "Head", Vector3(0, 0.33f, 0));
  eng::Rigidbody* headBody = Bone(*head, kHeadMass);
  BoneCollider<eng::SphereCollider>(*head)->SetRadius(0.085f);
  Piece(*head, P::Sphere, {}, {0.17f, 0.17f, 0.17f}, m.skin);
  Piece(*head, P::Sphere, {0.05f, 0.02f, -0.075f}, {0.025f, 0.025f, 0.01f}, m.dark);
  AddHeadgear(*head, look, m);
  // The anchor puts the neck's pivot at 0.33 - 0.08 = 0.25 above the root, inside the collar,
  // which spans 0.23 to 0.27. Moving the head or torso means adjusting the anchor too.
  Hinge(*head, *torsoBody, Vector3(0, -0.08f, 0), -40, 40);

  std::vector<eng::Rigidbody*> limbs;
  // Each limb's bare end points away from the joint, at +x.
  auto limb = [&](const char* name, Vector3 at, Vector3 size, Vector3 euler, Vector3 anchor, float low, float high) {
    eng::Object* bone = Child(*root, name, at);
    bone->transform().SetLocalEulerAngles(euler);
    limbs.push_back(Bone(*bone, kLimbMass));
    BoneCollider<eng::BoxCollider>(*bone)->SetSize(size);
    Suit(*bone, LimbMesh(size), m);
    Hinge(*bone, *torsoBody, anchor, low, high);
  };
  // Seated: thighs along the floor towards the wheel, arms reaching for it.
  limb("Leg Front", Vector3(0.1f, 0.02f, -0.045f), Vector3(0.22f, 0.07f, 0.07f), {}, Vector3(-0.1f, 0, 0), -80, 30);
  // The anchor at -0.1 cancels the leg's offset of 0.1, so the hip pivot lies at x = 0 and height
  // 0.02, on the torso's lower edge.
  limb("Leg Back", Vector3(0.1f, 0.02f, 0.045f), Vector3(0.22f, 0.07f, 0.07f), {}, Vector3(-0.1f, 0, 0), -80, 30);
  // Turned by -35 degrees, the anchor lands at about x = 0.005 and height 0.236, just under the
  // torso's top at 0.24, which makes it the shoulder.
  limb("Arm Front", Vector3(0.07f, 0.19f, -0.095f), Vector3(0.18f, 0.05f, 0.05f), Vector3(0, 0, -35),
       Vector3(-0.08f, 0, 0), -90, 90);
  limb("Arm Back", Vector3(0.07f, 0.19f, 0.095f), Vector3(0.18f, 0.05f, 0.05f), Vector3(0, 0, -35),
       Vector3(-0.08f, 0, 0), -90, 90);

  pilot->anim.Reset(root->AddComponent<eng::Animator>(SeatedPose()));
  pilot->playerFX.Reset(DeathEffect(*torso, "Player Death FX", look.suit));
  pilot->enemyFX.Reset(DeathEffect(*torso, "Enemy Death FX", Color(0.95f, 0.2f, 0.15f)));
  // The list's order is torso, head, front leg, back leg, front arm, back arm.
  pilot->ragdollBodies.emplace_back(torsoBody);
  pilot->ragdollBodies.emplace_back(headBody);
  for (eng::Rigidbody* rb : limbs) pilot->ragdollBodies.emplace_back(rb);
  // The search starts at the figure's root, so the truck body's own colliders stay out of the
  // ragdoll's list.
  for (eng::Collider* c : root->GetComponentsInChildren<eng::Collider>(true)) pilot->ragdollColliders.emplace_back(c);
  // Only the soldier starts visible, so a new body shows a single pilot although it carries a
  // figure for every look.
  root->SetActive(look.character == CharacterTypeEnum::soldier);
  return pilot;
}

}  // namespace

// Call this once per body: a second call would add another holder and append a second set of
// figures to the seat.
void AddTo(eng::Object& bodyRoot, Vornik::QV::GameItems::Seat& seat) {
  eng::Object* holder = Child(bodyRoot, kHolderName, Vector3());
  seat.pilotSeat.Reset(holder);
  // MeshDistort must already be on the body at this point, or the holder is not registered with
  // it.
  if (auto* distort = bodyRoot.GetComponent<MeshDistort>()) distort->keepWhole.Reset(holder);
  for (const Look& look : PilotLooks::All()) seat.StickmanRagdollControllers.emplace_back(Figure(*holder, seat, look));
  auto* select = bodyRoot.AddComponent<CharacterSelectSystem>();
  select->gameItem.Reset(&seat);
}

}  // namespace PilotFigures
