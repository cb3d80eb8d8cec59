#include "truck/parts/PartTemplates.hpp"

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/WheelCollider.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Sprite.hpp"
#include "foundation/PhysicsLayers.hpp"
#include "foundation/SharedTypes.hpp"
#include "opponents/PilotFigures.hpp"
#include "screens/SkinMaterials.hpp"
#include "truck/driving/BoundShape.hpp"
#include "truck/driving/CollisionImpact.hpp"
#include "truck/parts/GameItemClasses.hpp"
#include "truck/parts/MeshDistort.hpp"
#include "truck/parts/PartDesign.hpp"
#include "truck/parts/WeaponRegistry.hpp"
#include "truck/driving/TrackWheelController.hpp"

namespace PartTemplates {

std::shared_ptr<eng::Material> PaintMaterial(Paint paint, ItemLevelType tier) {
  // The painted pieces wear the skin's paint: the blue pair the player's skin and the enemy's red
  // replace. The fixed paints' names hold neither "Dark" nor "Light" (the dark one says "Gray"),
  // so no skin ever touches them.
  if (paint == Paint::Tier) return SkinContent::LightBlue();
  static std::shared_ptr<eng::Material> cache[6][kItemLevelTypeCount];
  auto& slot = cache[static_cast<int>(paint)][static_cast<int>(tier)];
  if (slot) return slot;
  eng::Color c = TierColor(tier);
  std::string name;
  switch (paint) {
    case Paint::Tier: break;
    case Paint::Dark: c = eng::Color(0.2f, 0.2f, 0.22f); name = "MAT_Dark Gray"; break;
    case Paint::Steel: c = eng::Color(0.72f, 0.74f, 0.78f); name = "MAT_Steel"; break;
    case Paint::Glass: c = eng::Color(0.35f, 0.6f, 0.85f); name = "MAT_Glass"; break;
    case Paint::Glow:
      c = tier == ItemLevelType::Diamond ? eng::Color(0.85f, 0.97f, 1.0f) : eng::Color(1.0f, 0.35f, 0.2f);
      name = "MAT_Glow " + std::string(ItemLevelTypeName(tier));
      break;
    case Paint::Rubber: c = eng::Color(0.12f, 0.12f, 0.13f); name = "MAT_Rubber"; break;
  }
  slot = eng::Material::Create("Standard", name, c);
  return slot;
}

static std::shared_ptr<eng::Material> TrimMaterial(ItemLevelType tier) {
  static std::shared_ptr<eng::Material> cache[kItemLevelTypeCount];
  auto& slot = cache[static_cast<int>(tier)];
  if (!slot) slot = eng::Material::Create("Standard", "MAT_Trim " + std::string(ItemLevelTypeName(tier)), TierColor(tier));
  return slot;
}

eng::Object* AddChild(eng::Object& parent, const std::string& name, eng::Vector3 localPosition) {
  eng::Object* child = eng::World::Current().CreateObject(name, &parent.transform());
  child->transform().SetLocalPosition(localPosition);
  child->SetLayer(parent.layer());
  return child;
}

eng::Object* AddMesh(eng::Object& parent, eng::PrimitiveType mesh, eng::Vector3 at, eng::Vector3 scale,
                     eng::Vector3 euler, std::shared_ptr<eng::Material> material) {
  eng::Object* o = AddChild(parent, "Piece", at);
  o->transform().SetLocalEulerAngles(euler);
  o->transform().SetLocalScale(scale);
  o->AddComponent<eng::MeshRenderer>(eng::Mesh::Primitive(mesh), std::move(material));
  return o;
}

eng::Object* AddPiece(eng::Object& parent, const Piece& piece, ItemLevelType tier) {
  return AddMesh(parent, piece.mesh, piece.position, piece.scale, piece.euler, PaintMaterial(piece.paint, tier));
}

namespace {

using eng::PrimitiveType;
using eng::Vector3;

// The physics wheels' suspension and tyres. The spring carries the whole truck, not only the
// wheel part the wheel hangs on, so it is stiff; the damper keeps a landing from bouncing. The
// tyre slides with half its grip, so a braking truck shoved from the side skids rather than trips.
constexpr float kWheelSuspensionDistance = 0.25f;
constexpr eng::JointSpring kWheelSpring{150000, 20000, 0.5f};
constexpr eng::WheelFrictionCurve kWheelForwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
// The bearings' drag on the spin, N·m·s: with the motor's torque it sets the truck's top speed.
constexpr float kWheelDampingRate = 1500;
constexpr eng::WheelFrictionCurve kWheelSidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

PartDesign Design(GameItemTypeEnum type) {
  using T = GameItemTypeEnum;
  using P = PrimitiveType;
  switch (type) {
    case T::Body:
      // An open seat behind the cabin: the pilot sits on the hull.
      return {{}, {{P::BevelledBox, {0, -0.1f, 0}, {0.92f, 0.7f, 0.9f}, {}, Paint::Tier},
                   {P::BevelledBox, {0.2f, 0.3f, 0}, {0.46f, 0.35f, 0.8f}, {}, Paint::Tier},
                   {P::Box, {0.28f, 0.32f, -0.41f}, {0.26f, 0.2f, 0.02f}, {}, Paint::Glass},
                   {P::Box, {-0.41f, 0.36f, 0}, {0.06f, 0.22f, 0.5f}, {}, Paint::Dark}}};
    case T::BonusBox:
      return {{}, {{P::BevelledBox, {}, {0.9f, 0.9f, 0.9f}, {}, Paint::Tier},
                   {P::Box, {}, {0.94f, 0.18f, 0.94f}, {}, Paint::Glow},
                   {P::Box, {}, {0.18f, 0.94f, 0.94f}, {}, Paint::Glow}}};
    case T::Block:
      return {{}, {{P::BevelledBox, {}, {0.96f, 0.96f, 0.96f}, {}, Paint::Tier},
                   {P::Box, {0, 0, -0.48f}, {0.5f, 0.5f, 0.02f}, {}, Paint::Steel}}};
    case T::Wheel:
      return {{}, {{P::Cylinder, {}, {0.94f, 0.25f, 0.94f}, kFacingZ, Paint::Rubber},
                   {P::Cylinder, {0, 0, -0.05f}, {0.5f, 0.27f, 0.5f}, kFacingZ, Paint::Tier},
                   {P::Cylinder, {0, 0, -0.1f}, {0.16f, 0.27f, 0.16f}, kFacingZ, Paint::Steel}}};
    case T::Wheel_2:
      return {{}, {{P::Cylinder, {}, {1.0f, 0.4f, 1.0f}, kFacingZ, Paint::Rubber},
                   {P::Cylinder, {0, 0, -0.08f}, {0.62f, 0.42f, 0.62f}, kFacingZ, Paint::Tier},
                   {P::Box, {0, 0, -0.3f}, {0.56f, 0.08f, 0.04f}, {}, Paint::Steel},
                   {P::Box, {0, 0, -0.3f}, {0.08f, 0.56f, 0.04f}, {}, Paint::Steel}},
              {0.95f, 0.95f, 0.9f}};
    case T::Track:
      return {{{1, 0, 0}},
              {{P::BevelledBox, {0.5f, 0, 0}, {1.9f, 0.62f, 0.8f}, {}, Paint::Rubber},
               {P::Cylinder, {0, 0, -0.1f}, {0.5f, 0.72f, 0.5f}, kFacingZ, Paint::Tier},
               {P::Cylinder, {1, 0, -0.1f}, {0.5f, 0.72f, 0.5f}, kFacingZ, Paint::Tier},
               {P::Box, {0.5f, 0.15f, -0.42f}, {1.2f, 0.12f, 0.04f}, {}, Paint::Tier}},
              {1.9f, 0.7f, 0.8f}};
    default: break;  // the weapons' designs come with their registry entries
  }
  return {};
}

// The trim that shows a painted piece's tier: a band round a box or a ball, a rim round a disc, a
// touch proud of the piece so it is seen from every side.
Piece TrimOf(const Piece& piece) {
  Piece trim = piece;
  if (piece.mesh == PrimitiveType::Cylinder)
    trim.scale = Vector3(piece.scale.x * 1.12f, piece.scale.y * 0.9f, piece.scale.z * 1.12f);
  else
    trim.scale = Vector3(piece.scale.x * 1.04f, piece.scale.y * 0.22f, piece.scale.z * 1.04f);
  return trim;
}

// A piece drawn with a material of its own rather than its paint's.
eng::Object* AddPiece(eng::Object& model, const Piece& piece, std::shared_ptr<eng::Material> material) {
  return AddMesh(model, piece.mesh, piece.position, piece.scale, piece.euler, std::move(material));
}

// The painted pieces take the light and the dark paint in turn, so every part wears both; the
// first of them carries the tier's trim.
eng::Object* BuildTierModel(eng::Object& root, const PartDesign& design, ItemLevelType tier) {
  eng::Object* model = AddChild(root, std::string(ItemLevelTypeName(tier)) + " Model");
  int painted = 0;
  for (const Piece& piece : design.pieces) {
    if (piece.paint != Paint::Tier) {
      AddPiece(*model, piece, tier);
      continue;
    }
    AddPiece(*model, piece, painted % 2 == 0 ? SkinContent::LightBlue() : SkinContent::DarkBlue());
    if (painted == 0) AddPiece(*model, TrimOf(piece), TrimMaterial(tier))->name = "Tier Trim";
    ++painted;
  }
  model->SetActive(tier == ItemLevelType::Plastic);
  return model;
}

const std::shared_ptr<eng::Sprite>& WhiteSprite() {
  static const auto sprite = eng::Sprite::Create(eng::Texture2D::white(), 1.0f);
  return sprite;
}

// The "not connected" marker: a red square in front of the part, hidden until the connection
// check finds the part cut off from the body.
void AddMarker(eng::Object& root, GameItem& item) {
  eng::Object* marker = AddChild(root, "No Connection Marker", Vector3(0, 0, -0.55f));
  marker->transform().SetLocalScale(Vector3(0.3f, 0.3f, 1));
  auto* sprite = marker->AddComponent<eng::SpriteRenderer>(WhiteSprite());
  sprite->SetColor(eng::Color(0.95f, 0.15f, 0.1f, 1));
  sprite->SetEnabled(false);
  item.NoConnectionSprites.emplace_back(sprite);
}

// A connector on every side of every cell of the footprint that does not face another cell of
// the same part; its forward axis points out of that side.
void AddConnectors(eng::Object& root, GameItem& item, const PartDesign& design) {
  std::vector<Vector3> cells{Vector3()};
  cells.insert(cells.end(), design.extraCells.begin(), design.extraCells.end());
  struct Side {
    ConnectionDirection direction;
    Vector3 out;
    Vector3 euler;
    const char* name;
  };
  const Side sides[] = {{ConnectionDirection::UP, {0, 1, 0}, {-90, 0, 0}, "Connector Up"},
                        {ConnectionDirection::Down, {0, -1, 0}, {90, 0, 0}, "Connector Down"},
                        {ConnectionDirection::Left, {-1, 0, 0}, {0, -90, 0}, "Connector Left"},
                        {ConnectionDirection::Right, {1, 0, 0}, {0, 90, 0}, "Connector Right"}};
  for (const Vector3& cell : cells) {
    for (const Side& side : sides) {
      const Vector3 neighbour = cell + side.out;
      bool inside = false;
      for (const Vector3& other : cells) inside = inside || (other - neighbour).sqrMagnitude() < 1e-6f;
      if (inside) continue;
      eng::Object* o = AddChild(root, side.name, cell + side.out * 0.45f);
      o->transform().SetLocalEulerAngles(side.euler);
      auto* connector = o->AddComponent<GridItemConnector>();
      connector->Direction = side.direction;
      item.ConnectionPoints.emplace_back(connector);
    }
  }
}

// The physics wheels of a wheel or track part: where they sit on the part and how big they are.
struct PhysicsWheelDesign {
  std::vector<Vector3> mounts;
  float radius;
};

PhysicsWheelDesign WheelDesign(GameItemTypeEnum type) {
  using T = GameItemTypeEnum;
  switch (type) {
    case T::Wheel: return {{{0, 0, 0}}, 0.47f};
    case T::Wheel_2: return {{{0, 0, 0}}, 0.5f};
    case T::Track: return {{{0, 0, 0}, {1, 0, 0}}, 0.35f};
    default: return {{}, 0};
  }
}

// The wheels stay off on the build grid; the part's set-up switches them on for the fight. Each
// drives along its forward axis, which points along the stage towards +x.
Vornik::QV::Truck::WheelController* AddWheelController(eng::Object& root, GameItemTypeEnum type) {
  auto* controller = root.AddComponent<Vornik::QV::Truck::WheelController>();
  const PhysicsWheelDesign design = WheelDesign(type);
  for (const Vector3& mount : design.mounts) {
    eng::Object* o = AddChild(root, "Physics Wheel", mount);
    o->transform().SetLocalRotation(eng::Quaternion::LookRotation(Vector3::right()));
    auto* wheel = o->AddComponent<eng::WheelCollider>();
    wheel->SetEnabled(false);
    wheel->SetRadius(design.radius);
    wheel->SetSuspensionDistance(kWheelSuspensionDistance);
    wheel->SetSuspensionSpring(kWheelSpring);
    wheel->SetWheelDampingRate(kWheelDampingRate);
    wheel->SetForwardFriction(kWheelForwardFriction);
    wheel->SetSidewaysFriction(kWheelSidewaysFriction);
    controller->wheelColliders.emplace_back(wheel);
  }
  return controller;
}

// ---- each class's own colliders and behaviours

namespace GI = Vornik::QV::GameItems;

// The fight collider of a wheel or track keeps the grid collider's box: the physics wheels carry
// the truck, and a round or longer shape would touch the road beside them.
eng::BoxCollider* AddFightBox(eng::Object& root, const eng::BoxCollider& grid) {
  auto* fight = root.AddComponent<eng::BoxCollider>();
  fight->SetSize(grid.size());
  fight->SetCenter(grid.center());
  fight->SetEnabled(false);
  return fight;
}

void AddWheelParts(eng::Object& root, GI::Wheel& wheel, eng::BoxCollider& box, float radius) {
  wheel.gridItemCollider.Reset(&box);
  wheel.gameItemCollider.Reset(AddFightBox(root, box));
  // What weapons hit on a wheel; a trigger, so it never touches the road. It covers the hub and
  // stays a hand's width inside the tyre, whose rim the fight box still catches: so the sphere
  // keeps clear of the road however the suspension sits, and the physics has no pair of them to
  // follow every step.
  auto* hit = AddHiddenCollider<eng::SphereCollider>(root, "Wheel Hit Collider", {}, true);
  hit->SetRadius(radius);
  hit->gameObject()->SetTag(Vornik::Tags::TireHitColliderTag);  // what saws and thorns know a tyre by
  wheel.wheel_hit_Collider.Reset(hit->gameObject());
}

void AddTrackParts(eng::Object& root, GI::Track& track, eng::BoxCollider& box) {
  track.gridItemCollider.Reset(&box);
  track.gameItemCollider.Reset(AddFightBox(root, box));
  eng::Object* treads = AddChild(root, "Treads", Vector3(0.5f, 0.33f, 0));
  treads->transform().SetLocalScale(Vector3(1.7f, 0.06f, 0.82f));
  treads->AddComponent<eng::MeshRenderer>(eng::Mesh::Primitive(PrimitiveType::Box),
                                          PaintMaterial(Paint::Rubber, ItemLevelType::Plastic));
  treads->SetActive(false);
  track.trackTireObjs.Reset(treads);
  AddBehaviour<TrackWheelController>(root, "Tread Drive", Vector3(0.5f, 0, 0), track.trackWheelControllerList);
}

void AddClassParts(eng::Object& root, GameItem& item, eng::BoxCollider& box) {
  using T = GameItemTypeEnum;
  switch (item.Type) {
    case T::Wheel: AddWheelParts(root, static_cast<GI::Wheel&>(item), box, 0.36f); break;
    case T::Wheel_2: AddWheelParts(root, static_cast<GI::Wheel&>(item), box, 0.38f); break;
    case T::Track: AddTrackParts(root, static_cast<GI::Track&>(item), box); break;
    default: break;
  }
}

// The part's box: an origin at the middle of its footprint scaled to the footprint (the part
// itself for a part of one cell), and the footprint's four corners, which keep the box whole
// however the part is turned.
void AddBoundShape(eng::Object& root, GameItem& item, const PartDesign& design) {
  Vector3 low(-0.5f, -0.5f, -0.5f), high(0.5f, 0.5f, 0.5f);
  for (const Vector3& cell : design.extraCells) {
    low = Vector3::Min(low, cell - Vector3(0.5f, 0.5f, 0.5f));
    high = Vector3::Max(high, cell + Vector3(0.5f, 0.5f, 0.5f));
  }
  auto* shape = root.AddComponent<Vornik::QV::BoundSystem::BoundShape>();
  eng::Object* origin = &root;
  if (!design.extraCells.empty()) {
    origin = AddChild(root, "Bounds Origin", (low + high) * 0.5f);
    origin->transform().SetLocalScale(high - low);
  }
  shape->boundsOrigin.Reset(origin);
  for (const Vector3 corner : {Vector3(low.x, low.y, 0), Vector3(high.x, low.y, 0), Vector3(low.x, high.y, 0),
                               Vector3(high.x, high.y, 0)})
    shape->corners.emplace_back(AddChild(root, "Bounds Corner", corner));
  item.boundShape.Reset(shape);
}

// The hull's parts ram; a weapon touching the other truck does its own work.
bool CarriesImpact(GameItemTypeEnum type) {
  using T = GameItemTypeEnum;
  return type == T::Body || type == T::Block || type == T::Wheel || type == T::Wheel_2 || type == T::Track;
}

// The body's upright stabiliser and its stick object: a plate on the ground-only layer inside the
// bottom of the body, active while the stabiliser acts and put off by the end of a fight.
void AddStabilizator(eng::Object& root, Vornik::QV::GameItems::Seat& seat) {
  auto* stabilizator = root.AddComponent<Vornik::QV::Truck::TruckStabilizator>();
  stabilizator->SetReference(root.GetComponent<eng::Rigidbody>());
  eng::Object* stick = AddChild(root, "Body Physics Stick", Vector3(0, -0.4f, 0));
  stick->SetTag(Vornik::Tags::StickCollider);
  stick->SetLayer(Vornik::PhysicsLayers::BodyPhysicsLayer);
  stick->AddComponent<eng::BoxCollider>()->SetSize(Vector3(0.9f, 0.1f, 0.9f));
  stick->SetActive(false);
  stabilizator->bodyPhysicsStick.Reset(stick);
  seat.truckStabilizator.Reset(stabilizator);
}

void BuildPart(eng::Object& root, GameItemTypeEnum type) {
  const GI::WeaponEntry* weapon = GI::WeaponRegistry::Find(type);
  const PartDesign design = DesignOf(type);
  root.SetLayer(Vornik::Layers::PlayerLayer);
  root.SetTag(Vornik::Tags::ItemTag);

  auto* body = root.AddComponent<eng::Rigidbody>();
  body->SetMass(1);
  body->SetIsKinematic(true);  // parts on the build grid do not move; the truck builder wakes them
  auto* box = root.AddComponent<eng::BoxCollider>();
  box->SetSize(design.colliderSize);
  if (!design.extraCells.empty()) box->SetCenter(design.extraCells.back() * 0.5f);
  root.AddComponent<MeshDistort>();

  GameItem* item = Vornik::QV::GameItems::AddGameItemOfType(root, type);
  if (!item) return;  // logged; nothing to build the part on
  item->colliders.emplace_back(box);
  item->connectorMask = (1 << Vornik::Layers::PlayerLayer) | (1 << Vornik::Layers::EnemyLayer);
  for (const Vector3& cell : design.extraCells) {
    LockedDirection block;
    block.Value = cell;
    item->Blocks.push_back(block);
  }
  item->PlasticModel.Reset(BuildTierModel(root, design, ItemLevelType::Plastic));
  item->IronModel.Reset(BuildTierModel(root, design, ItemLevelType::Iron));
  item->GoldModel.Reset(BuildTierModel(root, design, ItemLevelType::Gold));
  item->DiamondModel.Reset(BuildTierModel(root, design, ItemLevelType::Diamond));
  for (int i = 0; i < kItemLevelTypeCount; ++i)
    if (eng::Object* model = item->ModelOf(static_cast<ItemLevelType>(i))) item->graphics.emplace_back(model);
  item->inverseGraphicScale = Vector3(-1, 1, 1);
  AddMarker(root, *item);
  AddConnectors(root, *item, design);
  if (auto* wheel = dynamic_cast<Vornik::QV::GameItems::Wheel*>(item))
    wheel->wheelController.Reset(AddWheelController(root, type));
  if (auto* track = dynamic_cast<Vornik::QV::GameItems::Track*>(item))
    track->wheelController.Reset(AddWheelController(root, type));
  if (auto* seat = dynamic_cast<Vornik::QV::GameItems::Seat*>(item)) {
    AddStabilizator(root, *seat);
    if (type == GameItemTypeEnum::Body) PilotFigures::AddTo(root, *seat);
  }
  if (!weapon)
    AddClassParts(root, *item, *box);
  else if (weapon->addParts)
    weapon->addParts(root, *item, *box);
  AddBoundShape(root, *item, design);
  if (CarriesImpact(type)) root.AddComponent<CollisionImpact>();
}

// One cell of the build grid: a first child that pops in when the grid grows, and a last child
// carrying the coloured square, drawn behind the parts.
void BuildGridCell(eng::Object& root) {
  AddChild(root, "Pop In", Vector3(0.5f, 0.5f, 0.5f));
  eng::Object* square = AddChild(root, "Cell Sprite", Vector3(0.5f, 0.5f, 0.55f));
  square->transform().SetLocalScale(Vector3(0.94f, 0.94f, 1));
  square->AddComponent<eng::SpriteRenderer>(WhiteSprite());
}

}  // namespace

PartDesign DesignOf(GameItemTypeEnum type) {
  const GI::WeaponEntry* weapon = GI::WeaponRegistry::Find(type);
  return weapon ? weapon->design : Design(type);
}

std::string TemplateName(GameItemTypeEnum type) { return "Part " + std::string(GameItemTypeName(type)); }

eng::Color TierColor(ItemLevelType level) {
  switch (level) {
    case ItemLevelType::Plastic: return eng::Color(0.93f, 0.47f, 0.2f);
    case ItemLevelType::Iron: return eng::Color(0.52f, 0.55f, 0.6f);
    case ItemLevelType::Gold: return eng::Color(0.98f, 0.77f, 0.18f);
    case ItemLevelType::Diamond: return eng::Color(0.42f, 0.86f, 0.97f);
  }
  return eng::Color::white();
}

const std::shared_ptr<eng::Texture2D>& BaseTexture() { return eng::Texture2D::white(); }

const std::shared_ptr<eng::Texture2D>& NoConnectionTexture() {
  static const std::shared_ptr<eng::Texture2D> hatch = [] {
    constexpr int kSize = 16;
    auto t = std::make_shared<eng::Texture2D>(kSize, kSize, eng::Color::white());
    t->name = "No Connection";
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        if (((x + y) / 4) % 2 == 0) t->SetPixel(x, y, eng::Color(0.95f, 0.3f, 0.25f, 1));
    t->SetFilterMode(eng::FilterMode::Point);
    t->Apply();
    return t;
  }();
  return hatch;
}

const std::shared_ptr<eng::Texture2D>& DamageTexture() {
  static const std::shared_ptr<eng::Texture2D> flash = [] {
    auto t = std::make_shared<eng::Texture2D>(1, 1, eng::Color(1.0f, 0.25f, 0.2f, 1));
    t->name = "Damage Flash";
    t->Apply();
    return t;
  }();
  return flash;
}

void RegisterAll() {
  for (GameItemTypeEnum type : AllGameItemTypes())
    eng::World::RegisterTemplate(TemplateName(type), [type](eng::Object& root) { BuildPart(root, type); });
  eng::World::RegisterTemplate(kGridCellTemplate, BuildGridCell);
  // What the weapon parts fire and show in a fight.
  for (GameItemTypeEnum type : Vornik::QV::GameItems::WeaponRegistry::Types())
    for (const auto& t : Vornik::QV::GameItems::WeaponRegistry::Find(type)->templates)
      eng::World::RegisterTemplate(t.name, t.build);
}

}  // namespace PartTemplates
