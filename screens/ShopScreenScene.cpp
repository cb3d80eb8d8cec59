// The shop screen: a view of the selected pilot or the truck, through the shop's own camera, the
// PILOTS and SKINS tabs with their notify marks, and a scroll of one card per shop item (its name,
// the selected mark, the coin price or the advertisement count with its rewarded button, and the
// select button); the SHOP button's notify mark and the level-6 tutorial mark over it; confetti
// over the pilot and over the truck.
#include <memory>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Particles.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Tween.hpp"
#include "foundation/GameSetup.hpp"
#include "foundation/SceneComposer.hpp"
#include "opponents/CharacterAnimationChange.hpp"
#include "progression/ShopManager.hpp"
#include "progression/shop/ShopCatalog.hpp"
#include "progression/shop/UIShopItem.hpp"
#include "screens/ScreenStyle.hpp"
#include "screens/UIManager.hpp"
#include "services/RewardedButtonCTRL.hpp"
#include "truck/TruckScene.hpp"

namespace Vornik::QV::Screens {

namespace {

namespace ui = eng::ui;
namespace kit = eng::ui::kit;
using eng::Color;
using eng::PrimitiveType;
using eng::Vector2;
using eng::Vector3;

constexpr int kSortingOrder = 4;
// The pilots stand far above and left of the build grid, out of every other camera's view and
// clear of the level's scenery.
const Vector3 kPilotStage{-40, 60, 0};
// Added to the stage position, this puts the camera at (-40, 60.2, -10) for the pilots, looking at
// them from the negative z side.
const Vector3 kCameraBack{0, 0.2f, -10};
constexpr float kShopViewSize = 3.2f;
// The texture has the same 1000 x 900 shape as kViewSize, the rectangle that shows it; changing
// one alone would distort the picture.
constexpr int kViewTextureWidth = 1000;
constexpr int kViewTextureHeight = 900;
const Vector2 kViewAt{0, 520};
const Vector2 kViewSize{1000, 900};
const Vector2 kTabSize{470, 130};
constexpr float kTabsY = -20;
const Vector2 kScrollAt{0, -480};
const Vector2 kScrollSize{1040, 640};
const Vector2 kCardSize{250, 600};
// Cards are 250 wide, so this leaves 10 units between neighbours.
constexpr float kCardPitch = 260;
constexpr float kTabScrollSeconds = 0.35f;
const Color kNotifyRed{0.93f, 0.2f, 0.2f, 1};
const Color kSelectedGreen{0.22f, 0.76f, 0.36f, 1};

// The pilots' colours: suit, then head (a hat or mask where the character wears one).
struct Look {
  // Colours the body, arms and legs, and also the face of the pilot's shop card.
  Color suit;
  // Colours the cap and the ears, not the skull below them, which takes the skin colour or, for
  // the snowman, the suit's.
  Color head;
};

Look PilotLook(CharacterTypeEnum c) {
  switch (c) {
    case CharacterTypeEnum::soldier: return {Color(0.33f, 0.42f, 0.22f, 1), Color(0.25f, 0.32f, 0.16f, 1)};
    case CharacterTypeEnum::cat: return {Color(0.95f, 0.6f, 0.2f, 1), Color(1, 0.72f, 0.35f, 1)};
    case CharacterTypeEnum::poppy: return {Color(0.9f, 0.2f, 0.25f, 1), Color(0.15f, 0.12f, 0.12f, 1)};
    case CharacterTypeEnum::santa: return {Color(0.85f, 0.1f, 0.12f, 1), Color(0.97f, 0.97f, 0.97f, 1)};
    case CharacterTypeEnum::contestant: return {Color(0.1f, 0.55f, 0.5f, 1), Color(0.96f, 0.85f, 0.72f, 1)};
    case CharacterTypeEnum::maskedGuard: return {Color(0.92f, 0.2f, 0.45f, 1), Color(0.08f, 0.08f, 0.1f, 1)};
    case CharacterTypeEnum::deer: return {Color(0.6f, 0.4f, 0.22f, 1), Color(0.7f, 0.5f, 0.3f, 1)};
    case CharacterTypeEnum::elf: return {Color(0.15f, 0.6f, 0.2f, 1), Color(0.85f, 0.1f, 0.12f, 1)};
    case CharacterTypeEnum::snowman: return {Color(0.95f, 0.96f, 1, 1), Color(0.1f, 0.1f, 0.12f, 1)};
    case CharacterTypeEnum::None: break;
  }
  // None and any value without a case end here, so an unset pilot comes out white instead of
  // failing.
  return {Color::white(), Color::white()};
}

// The swatch a skin card shows.
Color SkinSwatch(SkinMaterialTypeEnum s) {
  switch (s) {
    case SkinMaterialTypeEnum::Blue: return Color(0.2f, 0.45f, 0.9f, 1);
    case SkinMaterialTypeEnum::Camo: return Color(0.38f, 0.45f, 0.25f, 1);
    case SkinMaterialTypeEnum::Green: return Color(0.22f, 0.7f, 0.3f, 1);
    case SkinMaterialTypeEnum::Orange: return Color(0.98f, 0.55f, 0.15f, 1);
    case SkinMaterialTypeEnum::Purple: return Color(0.55f, 0.3f, 0.8f, 1);
    case SkinMaterialTypeEnum::UnderConstructor: return Color(0.95f, 0.8f, 0.1f, 1);
    case SkinMaterialTypeEnum::XMas: return Color(0.85f, 0.12f, 0.15f, 1);
    case SkinMaterialTypeEnum::Yellow: return Color(0.98f, 0.85f, 0.2f, 1);
  }
  // A skin without a case above gets a plain white swatch.
  return Color::white();
}

// Position and scale are local to the parent. The object is created in World::Current(), not in a
// world passed in, so the parent has to belong to the current world.
eng::Object* Piece(eng::Transform* parent, PrimitiveType mesh, Vector3 at, Vector3 scale, Color color) {
  eng::Object* o = eng::World::Current().CreateObject("Piece", parent);
  o->transform().SetLocalPosition(at);
  o->transform().SetLocalScale(scale);
  o->AddComponent<eng::MeshRenderer>(eng::Mesh::Primitive(mesh), eng::Material::Create("Standard", "Pilot Paint", color));
  return o;
}

// A pilot's preview: a seated-height figure of suit, arms, head and hat in the character's colours.
eng::Object* PilotPreview(eng::World& world, eng::Transform* stage, CharacterTypeEnum character) {
  eng::Object* root = world.CreateObject("Pilot " + std::to_string(static_cast<int>(character)), stage);
  const Look look = PilotLook(character);
  eng::Transform* t = &root->transform();
  // Cylinders are two units tall at scale 1, spheres one across.
  const Color skin{0.96f, 0.84f, 0.7f, 1};
  const Color eye{0.08f, 0.08f, 0.1f, 1};
  // The parts are stacked by their heights: the body is 1.6 tall around y 0.2 and spans -0.6 to
  // 1.0, while the legs are 1.3 tall around -1.25 and span -1.9 to -0.6, so they meet it exactly.
  // Changing one height or position means moving its neighbours too.
  Piece(t, PrimitiveType::Cylinder, Vector3(0, 0.2f, 0), Vector3(1.0f, 0.8f, 0.7f), look.suit);
  Piece(t, PrimitiveType::Cylinder, Vector3(-0.7f, 0.3f, 0), Vector3(0.3f, 0.65f, 0.3f), look.suit);
  Piece(t, PrimitiveType::Cylinder, Vector3(0.7f, 0.3f, 0), Vector3(0.3f, 0.65f, 0.3f), look.suit);
  Piece(t, PrimitiveType::Cylinder, Vector3(-0.28f, -1.25f, 0), Vector3(0.35f, 0.65f, 0.35f), look.suit);
  Piece(t, PrimitiveType::Cylinder, Vector3(0.28f, -1.25f, 0), Vector3(0.35f, 0.65f, 0.35f), look.suit);
  Piece(t, PrimitiveType::Sphere, Vector3(0, 1.55f, 0), Vector3(1, 1, 1), character == CharacterTypeEnum::snowman ? look.suit : skin);
  // The eyes sit at negative z, the side the shop camera looks from, and just far enough out to
  // break the surface of the head, whose radius is 0.5.
  Piece(t, PrimitiveType::Sphere, Vector3(-0.18f, 1.62f, -0.45f), Vector3(0.14f, 0.14f, 0.1f), eye);
  Piece(t, PrimitiveType::Sphere, Vector3(0.18f, 1.62f, -0.45f), Vector3(0.14f, 0.14f, 0.1f), eye);
  // A flattened sphere, 0.45 tall around y 1.98, that overlaps the top of the head, which ends at
  // 2.05.
  Piece(t, PrimitiveType::Sphere, Vector3(0, 1.98f, 0), Vector3(0.95f, 0.45f, 0.95f), look.head);
  if (character == CharacterTypeEnum::cat || character == CharacterTypeEnum::deer) {
    Piece(t, PrimitiveType::Wedge, Vector3(-0.3f, 2.3f, 0), Vector3(0.25f, 0.4f, 0.2f), look.head);
    Piece(t, PrimitiveType::Wedge, Vector3(0.3f, 2.3f, 0), Vector3(0.25f, 0.4f, 0.2f), look.head);
  }
  if (character == CharacterTypeEnum::santa || character == CharacterTypeEnum::elf)
    Piece(t, PrimitiveType::Sphere, Vector3(0, 2.35f, 0), Vector3(0.3f, 0.3f, 0.3f), Color::white());
  root->AddComponent<CharacterAnimationChange>();
  // Each preview starts hidden. They all stand at the same spot on the stage, so two shown
  // together would overlap.
  root->SetActive(false);
  return root;
}

// One short burst: 160 particles a second for 0.3 seconds gives about 48, and the last of them
// fades around 1.7 seconds after the start. The object starts hidden and playOnAwake is off, so
// showing it does not by itself start the burst.
eng::ParticleSystem* Confetti(eng::World& world, const std::string& name, Vector3 at) {
  eng::Object* o = world.CreateObject(name);
  o->transform().SetPosition(at);
  auto* ps = o->AddComponent<eng::ParticleSystem>();
  ps->main.startLifetime = 1.4f;
  ps->main.startSpeed = 6;
  ps->main.gravityModifier = 0.6f;
  ps->main.loop = false;
  ps->main.duration = 0.3f;
  ps->main.startSize = 0.25f;
  ps->main.startColor = Color(1, 0.8f, 0.2f, 1);
  ps->emission.rateOverTime = 160;
  ps->main.playOnAwake = false;
  o->SetActive(false);
  return ps;
}

// The shop's camera draws only while the shop screen shows its picture.
class CameraFollowsShop : public eng::Component {
 public:
  eng::Handle<eng::Camera> camera;
  eng::Handle<eng::Object> screen;
  // Sits on the camera's object, not on the screen, because it has to keep running while the
  // screen is hidden. It switches the camera component and leaves the object active for the same
  // reason. A missing screen counts as hidden.
  void LateUpdate() override {
    eng::Camera* c = camera.Get();
    const eng::Object* s = screen.Get();
    const bool shown = s && s->activeInHierarchy();
    if (c && c->enabled() != shown) c->SetEnabled(shown);
  }
};

// Takes no touches on its disc, so a tap there can reach the button it decorates, and starts
// hidden; the caller hands its object to ShopManager.
ui::Image* NotifyMark(eng::Transform* parent, Vector2 at) {
  ui::Image* mark = kit::Panel(parent, "Notify Icon", at, Vector2(56, 56), kNotifyRed, kit::DiscSprite(96));
  mark->raycastTarget = false;
  kit::Label(mark->transform(), "Label", Vector2::zero(), Vector2(56, 56), "!", 40)->bold = true;
  mark->gameObject()->SetActive(false);
  return mark;
}

// One item's card, its buttons wired to the card and its rewarded button paying the shop.
UIShopItem* Card(eng::Transform* content, float x, ShopData& item, eng::Object* receiver) {
  // The item must be the shop's own entry, not a copy, because the finished card is written back
  // into it at the end. x is the card's centre, measured from the middle of the scroll content.
  const std::string title = ShopCatalog::DisplayName(item);
  ui::Image* frame = Style::Card(content, "Shop Item " + std::to_string(item.ID), Vector2(x, 0), kCardSize);
  auto* card = frame->gameObject()->AddComponent<UIShopItem>();
  eng::Transform* t = frame->transform();
  // Titles longer than 8 bytes get the smaller font to fit the 240-unit box: 8 bytes still gives
  // 34, 9 gives 28.
  Style::Body(t, "Name", Vector2(0, 250), Vector2(240, 60), title, title.size() > 8 ? 28 : 34)->bold = true;
  const bool skin = item.ShopItemType == ShopData::ShopItemTypeEnum::Skin;
  // Only the field that matches the item's kind is read: SkinType for a skin, CharacterType for
  // anything else.
  const Color swatch = skin ? SkinSwatch(item.SkinType) : PilotLook(item.CharacterType).suit;
  ui::Image* face = kit::Panel(t, "Face", Vector2(0, 90), Vector2(200, 200), swatch, kit::RoundedSprite(40, 6, 0.6f));
  face->raycastTarget = false;
  if (!skin)
    kit::Panel(face->transform(), "Head", Vector2(0, 40), Vector2(100, 100), PilotLook(item.CharacterType).head,
               kit::DiscSprite(96))->raycastTarget = false;
  ui::Button* select = Style::Button(t, "Select Button", Vector2(0, -60), Vector2(220, 90), "SELECT", Style::kBlue, 36);
  card->selectButton = select;
  // Lies exactly over the select button, with the same place and size, and is made after it so
  // that it draws on top. The card keeps both so that they can be switched.
  ui::Image* mark = kit::Panel(t, "Selected", Vector2(0, -60), Vector2(220, 90), kSelectedGreen, kit::RoundedSprite(30, 4, 0.6f));
  mark->raycastTarget = false;
  kit::Label(mark->transform(), "Label", Vector2::zero(), Vector2(220, 90), "\u2714 IN USE", 34)->bold = true;
  card->selected = mark->gameObject();

  // Shares its place on the card with the advertisement panel below, so the two are meant to be
  // shown one at a time.
  eng::Object* coinPanel = kit::Rect(t, "Give Coin Panel", Vector2(0, -200), Vector2(230, 120))->gameObject();
  ui::Text* priceText = nullptr;
  ui::Button* price = Style::Button(&coinPanel->transform(), "Price Button", Vector2::zero(), Vector2(230, 110), "0",
                                    Style::kOrange, 44, &priceText);
  // The coin covers x -103 to -47, inside the button's left edge at -115; the caption then moves
  // 25 to the right to clear it. Setting the caption's position outright also drops the small lift
  // that Style::Button gives it.
  Style::CoinDisc(price->transform(), "Coin", Vector2(-75, 0), 56);
  if (priceText) priceText->transform()->SetLocalPosition(Vector3(25, 0, 0));
  card->priceButton = price;
  card->coinPriceTMP = priceText;
  card->giveCoinPanel = coinPanel;

  eng::Object* adPanel = kit::Rect(t, "Watch Ad Panel", Vector2(0, -200), Vector2(240, 160))->gameObject();
  card->adWatchedTMP = Style::Body(&adPanel->transform(), "Ads Watched", Vector2(0, 45), Vector2(240, 50), "0/0 ADS WATCHED", 26);
  ui::Button* watch = Style::Button(&adPanel->transform(), "Watch Ad Button", Vector2(0, -25), Vector2(230, 90),
                                    "\u25B6 WATCH", Style::kGreen, 36);
  // The reward type is looked up by the item's ID, so the catalogue IDs have to agree with
  // GetAdRewardTypeByIndex. The receiver is the shop manager's object.
  RewardedButtonCTRL* rewarded = RewardedButtonCTRL::AddTo(*watch, ShopManager::GetAdRewardTypeByIndex(item.ID), receiver);
  rewarded->isShopButton = true;
  card->CurrentRewardedButton = rewarded;
  // Even a coin item's card carries its kind: the price button passes it on.
  if (!item.IsReward) adPanel->SetActive(false);
  // The link back from item to card, which lets the shop reach the card through its own item list.
  item.UIShop.object = frame->gameObject();
  return card;
}

// Builds the canvas first, then the pilot stage and camera, the tabs, the cards with their
// previews, and last the effects and marks. Along the way it fills in ShopManager's fields, which
// is how the manager reaches what is built here. Without a UIManager nothing is built.
void BuildGameScene(eng::World& world) {
  UIManager* screens = Style::ScreenManager(world, "the shop screen");
  ShopManager* shop = world.FindObjectOfType<ShopManager>(true);
  if (!screens) return;
  ui::Canvas* canvas = Style::HiddenScreen(world, "Shop Screen", kSortingOrder);
  Style::Backdrop(canvas->transform(), Style::kNight);
  eng::Transform* root = canvas->transform();
    // Made and wired before the check for a shop manager, so that even the empty screen can be
    // left again.
    ui::Button* back = Style::Button(root, "Back Button", Vector2(0, -980), Vector2(440, 140), "\u25C0 BACK", Style::kSlate, 56);
  Style::OnClick(*back, Style::Call(&UIManager::ShopMenuBackBTNClicked));
  screens->shopMenu = canvas->gameObject();
  if (!shop) {
    eng::Log::Warning("VORN| No shop manager in the scene; the shop screen stays empty");
    return;
  }

  // The view: the shop's camera between the pilot stage and the truck on the build grid.
  eng::Object* stage = world.CreateObject("Shop Pilot Stage");
  stage->transform().SetPosition(kPilotStage);
  // The pedestal is 0.4 tall around y -2.1, so its top is at -1.9, exactly where the pilots' legs
  // end.
  Piece(&stage->transform(), PrimitiveType::Cylinder, Vector3(0, -2.1f, 0), Vector3(2.2f, 0.2f, 1.4f), Style::kGold);
  Piece(&stage->transform(), PrimitiveType::Box, Vector3(0, -2.9f, 1.5f), Vector3(40, 1.4f, 1), Color(0.24f, 0.5f, 0.3f, 1));
  shop->pilotPoint = kPilotStage + kCameraBack;
  // The truck stands on the lower rows of the grid: the view centres on it, a little above the
  // build camera's aim.
  shop->truckPoint = Truck::kBuildCameraPosition + Vector3(0, 1.4f, 0);
  eng::Object* cameraObject = world.CreateObject("Shop Camera");
  // Starts at the pilots' point, in line with the pilots tab selected at the end of this builder.
  cameraObject->transform().SetPosition(shop->pilotPoint);
  auto* camera = cameraObject->AddComponent<eng::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = kShopViewSize;
  camera->clearFlags = eng::CameraClearFlags::SolidColor;
  camera->backgroundColor = Color(0.32f, 0.5f, 0.7f, 1);
  // One picture for the run: every load of the scene draws into the same texture.
  static const auto picture = std::make_shared<eng::RenderTexture>(kViewTextureWidth, kViewTextureHeight);
  camera->targetTexture = picture;
  shop->uiCamera = cameraObject;
  // Drawn only while the shop shows it.
  auto* follow = cameraObject->AddComponent<CameraFollowsShop>();
  follow->camera = camera;
  follow->screen = canvas->gameObject();
  // The screen starts hidden, so the camera starts off as well and does not draw before the
  // follower's first update.
  camera->SetEnabled(false);
  // The frame is 24 units larger than the picture each way, which leaves a border of 12 on every
  // side.
  ui::Image* frame = Style::Card(root, "View Frame", kViewAt, kViewSize + Vector2(24, 24));
  frame->raycastTarget = false;
  auto* view = kit::Rect(frame->transform(), "View", Vector2::zero(), kViewSize)->gameObject()->AddComponent<ui::RawImage>();
  // The image reads the very texture the camera draws into, so the picture updates without any
  // copying.
  view->texture = camera->targetTexture;
  view->raycastTarget = false;

  // Tabs.
  ui::Text* pilotsCaption = nullptr;
  ui::Text* skinsCaption = nullptr;
  ui::Button* pilots = Style::Button(root, "Pilots Tab", Vector2(-250, kTabsY), kTabSize, "PILOTS", Color::white(), 52, &pilotsCaption);
  ui::Button* skins = Style::Button(root, "Skins Tab", Vector2(250, kTabsY), kTabSize, "SKINS", Color::white(), 52, &skinsCaption);
  shop->pilotButton = pilots;
  shop->skinsButton = skins;
  shop->pilotButtonTMP = pilotsCaption;
  shop->skinsButtonTMP = skinsCaption;
  // On a 470 x 130 tab the mark's centre is at (215, 45). With its radius of 28 it reaches 243 and
  // 73, so it hangs 8 units over the tab's right and top edges.
  shop->pilotNotifyIcon = NotifyMark(pilots->transform(), Vector2(kTabSize.x / 2 - 20, kTabSize.y / 2 - 20))->gameObject();
  shop->skinNotifyICon = NotifyMark(skins->transform(), Vector2(kTabSize.x / 2 - 20, kTabSize.y / 2 - 20))->gameObject();

  // The scroll: pilots first, then the skins, so its position also slides the camera.
  shop->Items = ShopCatalog::Items();
  shop->BonusLevelItems = ShopCatalog::BonusLevelItems();
  // One pitch per item plus 10 units shared by the two ends. Twelve items, for example, give 3130.
  const float contentWidth = kCardPitch * static_cast<float>(shop->Items.size()) + 10;
  ui::ScrollRect* scroll = kit::MakeScrollView(root, "Shop Items Scroll", kScrollAt, kScrollSize,
                                               Vector2(contentWidth, kScrollSize.y), true, false);
  scroll->movementType = ui::ScrollRect::MovementType::Clamped;
  shop->scroll = scroll;
  // Holds pointers into shop->Items, so that list must not be resized or replaced while they are
  // in use. The two passes put pilots before skins and keep the catalogue order within each group.
  // An item of neither kind gets no card, though the content width still counts it.
  std::vector<ShopData*> order;
  for (ShopData& item : shop->Items)
    if (item.ShopItemType == ShopData::ShopItemTypeEnum::Pilot) order.push_back(&item);
  for (ShopData& item : shop->Items)
    if (item.ShopItemType == ShopData::ShopItemTypeEnum::Skin) order.push_back(&item);
  eng::Transform* content = scroll->content->transform();
  for (size_t i = 0; i < order.size(); ++i) {
    // Places card centres from the left edge of content that is centred on zero. With twelve items
    // the width is 3130, so the first card is at -1565 + 5 + 130 = -1430 and the last at 1430,
    // each with 10 units between its outer edge and the content's end.
    const float x = -contentWidth / 2 + 5 + kCardPitch * (static_cast<float>(i) + 0.5f);
    Card(content, x, *order[i], shop->gameObject());
    // Only pilots get a figure on the stage; skins have none.
    if (order[i]->ShopItemType == ShopData::ShopItemTypeEnum::Pilot)
      order[i]->Character.object = PilotPreview(world, &stage->transform(), order[i]->CharacterType);
  }
  // The callbacks below outlive this function, so they hold a handle and do nothing once the shop
  // manager is gone, where a raw pointer would dangle.
  const eng::Handle<ShopManager> shopHandle(shop);
  scroll->onValueChanged.AddPersistentListener([shopHandle](Vector2 v) {
    if (ShopManager* s = shopHandle.Get()) s->ShopPilotAndSkinsScroll(v);
  });
  // Takes a normalized scroll position: 0 is the start of the pilots, 1 the far end of the skins.
  // It does nothing when the shop or its scroll is missing.
  auto slideTo = [shopHandle](float x) {
    ShopManager* s = shopHandle.Get();
    ui::ScrollRect* view = s ? s->scroll.Get() : nullptr;
    if (!view) return;
    // Stops what is left of a flick first, as it would otherwise go on moving the content against
    // the tween.
    view->StopMovement();
    const eng::Handle<ui::ScrollRect> h(view);
    // The tween starts from wherever the scroll stands, so a tab tapped halfway continues from
    // there. Its getter and setter both go through the handle, in case the scroll is destroyed
    // within the 0.35 seconds.
    eng::Tweens::To([h] { return h ? h->horizontalNormalizedPosition() : 0.0f; },
                    [h](float v) {
                      if (ui::ScrollRect* r = h.Get()) r->SetHorizontalNormalizedPosition(v);
                    },
                    x, kTabScrollSeconds);
  };
  // Both captures are by value, since this function's locals are gone by the time a tap runs the
  // closure.
  Style::OnClick(*pilots, [shopHandle, slideTo] {
    if (ShopManager* s = shopHandle.Get()) s->PilotButtonClicked();
    slideTo(0);
  });
  Style::OnClick(*skins, [shopHandle, slideTo] {
    if (ShopManager* s = shopHandle.Get()) s->SkinsButtonClicked();
    slideTo(1);
  });
  // Selects the pilots tab without sliding. It has to come after the tab buttons, captions, scroll
  // and items have been handed to the shop.
  shop->PilotButtonClicked();

  // Set 2.5 units above the stage's origin and 1 unit nearer the camera than the pilots, so the
  // burst falls in front of them.
  shop->characterConfettiFXs = {Confetti(world, "Pilot Confetti", kPilotStage + Vector3(0, 2.5f, -1))};
  // Nine units ahead of the build camera in z, and 1.6 above the height the shop camera takes for
  // the truck.
  shop->vehicleConfettiFxs = {Confetti(world, "Truck Confetti", Truck::kBuildCameraPosition + Vector3(0, 3, 9))};

  // The SHOP button's notify mark, and the tutorial mark that points at it on level 6.
  if (ui::Button* shopButton = screens->ShopMenuButton.Get()) {
    shop->shopButtonNotifyIcon = NotifyMark(shopButton->transform(), Vector2(70, 70))->gameObject();
    ui::Text* pointer = kit::Label(shopButton->transform(), "Shop Tutorial", Vector2(0, 190), Vector2(200, 120), "\u25BC", 110,
                                   eng::TextAlignment::MiddleCenter, Style::kGold);
    pointer->raycastTarget = false;
    // Bobs between y 190 and 160, half a second each way, and repeats without end because the loop
    // count is -1.
    eng::Tweens::LocalMoveY(pointer->transform(), 160, 0.5f).SetLoops(-1, eng::LoopType::Yoyo);
    pointer->gameObject()->SetActive(false);
    shop->shopTutorial = pointer->gameObject();
  }
}

}  // namespace

// At 632 this comes after the UIManager is created at 600 and before screen fitting at 690, which
// moves this canvas's content into the safe area. ShopMenuButton has to be set by an earlier
// builder, or the SHOP button gets neither its notify mark nor its tutorial mark.
void AddShopScreenBuilders() { SceneComposer::Add(kGameSceneName, 632, "shop screen", BuildGameScene); }

}  // namespace Vornik::QV::Screens
