/*
 * Runs the drum's cycle as a chain of callbacks, each stage started by the end of the one before.
 * A delayed call opens the lids, the lid tweens' ends start the turns, the last turn starts the
 * close, and the close's end starts a cool-down that tries to open again. Two flags,
 * isBlazerStarted and isCooldownStarted, let several skins report the same stage while only the
 * first report counts; the cool-down clears both. The part class at the end sets damage and layer
 * and switches its drums on and off.
 */
#include "weapons/blazer/BlazerItem.hpp"

#include <utility>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Particles.hpp"
#include "engine/ui/Tween.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/SharedTypes.hpp"
#include "foundation/SoundManager.hpp"
#include "truck/parts/PartClassSupport.hpp"
#include "weapons/saw/CircularSawItem.hpp"
#include "weapons/saw/LongSawEasing.hpp"

namespace {

using Vornik::SoundManager;
using Vornik::SoundType;
using Vornik::SoundWeaponType;

// A tween of a skin's blend shape 0 to a weight; the skin is its target.
eng::Tween SkinTo(eng::SkinnedMeshRenderer& skin, float weight, float duration) {
  // Both lambdas capture a handle because the tween may outlast the skin: the getter then reads 0
  // and the setter does nothing.
  eng::Handle<eng::SkinnedMeshRenderer> h(&skin);
  return eng::Tweens::To([h] { return h ? h->GetBlendShapeWeight(0) : 0.0f; },
                         [h](float w) {
                           if (h) h->SetBlendShapeWeight(0, w);
                         },
                         weight, duration)
      .SetTarget(&skin);
}

eng::Tween LightTo(eng::Light& light, float intensity, float duration) {
  eng::Handle<eng::Light> h(&light);
  return eng::Tweens::To([h] { return h ? h->intensity : 0.0f; },
                         [h](float i) {
                           if (h) h->intensity = i;
                         },
                         intensity, duration)
      .SetTarget(&light);
}

}  // namespace

// ---- the drum

void BlazerItem::Start() {
  IsEnable = true;
  for (const auto& skin : blazerSkins)
    if (skin) skin->SetBlendShapeWeight(0, 0);
  ShowCutters(false);
  if (eng::Light* light = pointLight.Get()) {
    light->intensity = 0;
    light->gameObject()->SetActive(false);
  }
  ShowTrails(false);
  if (eng::ParticleSystem* fx = electricFX.Get()) {
    fx->Stop(true);
    // The scale found here is the open size, so it must be read before the effect is squashed
    // below. Closed keeps x and y and flattens z: (1, 1, 1) becomes (1, 1, 0).
    electricFXOpenScale = fx->transform()->localScale();
    electricFXCloseScale = eng::Vector3(electricFXOpenScale.x, electricFXOpenScale.y, 0);
    fx->transform()->SetLocalScale(electricFXCloseScale);
  }
}

void BlazerItem::Setup(float _damage) {
  // The part's own object carries the side's layer; the drum under it keeps the template's.
  const GameItem* part = Item.Get();
  // Without a part, the cutters take the drum's own layer.
  const int layer = (part ? part->gameObject() : gameObject())->layer();
  for (const auto& cutter : circularCutters)
    if (CircularSawItem* c = cutter.Get()) {
      c->DamageAmount = _damage;
      c->gameObject()->SetLayer(layer);
    }
  ActivateBlazer();
}

void BlazerItem::SetDamage(float damage) {
  for (const auto& cutter : circularCutters)
    if (CircularSawItem* c = cutter.Get()) c->DamageAmount = damage;
}

// The guards are tested when the delay ends, not now, so a blazer switched off in the meantime
// does not open.
void BlazerItem::ActivateBlazer() { Invoke(kPlayBlazer, [this] { PlayBlazer(); }, eng::Random::Range(kFirstOpenMin, kFirstOpenMax)); }

bool BlazerItem::MayRun() const {
  const GameItem* part = Item.Get();
  return IsFightLive() && part && !part->IsDie;
}

void BlazerItem::PlayBlazer() {
  // IsEnable is tested at an opening only; the later stages ask MayRun, and a switch-off closes
  // the drum through OnBlazerRotateAnimationStoped.
  if (!gameObject()->activeInHierarchy() || !IsEnable || !MayRun()) return;
  if (eng::Light* light = pointLight.Get()) {
    light->gameObject()->SetActive(true);
    LightTo(*light, kLightOpenIntensity, blazerOpenDuration);
  }
  Open();
}

void BlazerItem::Open() {
  if (!MayRun()) return;
  if (eng::ParticleSystem* fx = electricFX.Get()) {
    eng::Tweens::Scale(fx->transform(), electricFXOpenScale, blazerOpenDuration);
    fx->Stop(true);
    fx->Play(true);
  }
  // The skins' tweens carry the cycle onward: a drum without skins gets no completion, so no turns
  // follow.
  for (const auto& handle : blazerSkins)
    if (eng::SkinnedMeshRenderer* skin = handle.Get())
      SkinTo(*skin, 100, blazerOpenDuration).OnComplete([self = eng::Handle<BlazerItem>(this)] {
        if (BlazerItem* blazer = self.Get()) blazer->OnOpenCompleted();
      });
}

void BlazerItem::OnOpenCompleted() {
  // With two lids this runs twice per opening. The second call must stop here, or two chains of
  // turns would share one count.
  if (isBlazerStarted) return;
  isBlazerStarted = true;
  ShowTrails(true);
  PlayBlazerRotate();
  if (SoundManager* sound = SoundManager::Instance())
    StartCoroutine(sound->PlayLoopSound(maxRotationCount, kLoopSoundInterval, SoundType::None, SoundWeaponType::Blazer));
}

// Plays one step per call and is called again from OnRotationStepDone, so a fight that ends or a
// part that dies between steps ends the chain here.
void BlazerItem::PlayBlazerRotate() {
  if (!MayRun()) return;
  ShowCutters(true);
  LongSawEasing* player = easing.Get();
  const bool turning =
      player && player->PlayRotation([self = eng::Handle<BlazerItem>(this)] {
        if (BlazerItem* blazer = self.Get()) blazer->OnRotationStepDone();
      });
  // With nothing to turn the cutters the drum closes at once rather than stand open and cutting.
  if (!turning) {
    // Only a missing player is logged; one that declines to play closes the drum without a
    // message.
    if (!player) eng::Log::Warning("VORN| " + gameObject()->name + ": the blazer has no rotation player; it closes");
    currentRotationCount = 0;
    OnBlazerRotateAnimationStoped();
  }
}

void BlazerItem::OnRotationStepDone() {
  // With maxRotationCount 2, the first step makes the count 1 and plays again; the second makes it
  // 2, resets it and closes. The test follows the step, so a maximum of 0 still gives one turn.
  ++currentRotationCount;
  if (currentRotationCount < maxRotationCount) {
    PlayBlazerRotate();
    return;
  }
  currentRotationCount = 0;
  OnBlazerRotateAnimationStoped();
}

// Reached after the last turn, when nothing can turn the cutters, and when the part is switched
// off. It does not ask MayRun, so the drum can close after the fight is over.
void BlazerItem::OnBlazerRotateAnimationStoped() {
  if (eng::ParticleSystem* fx = electricFX.Get()) {
    eng::Tweens::Scale(fx->transform(), electricFXCloseScale, blazerCloseDuration)
        .OnComplete([h = eng::Handle<eng::ParticleSystem>(fx)] {
          if (eng::ParticleSystem* effect = h.Get()) effect->Stop(true);
        });
  }
  SoundManager* sound = SoundManager::Instance();
  for (const auto& handle : blazerSkins) {
    eng::SkinnedMeshRenderer* skin = handle.Get();
    if (!skin) continue;
    SkinTo(*skin, 0, blazerCloseDuration).OnComplete([self = eng::Handle<BlazerItem>(this)] {
      if (BlazerItem* blazer = self.Get()) blazer->OnCloseCompleted();
    });
    if (sound) sound->StopSound(SoundType::None, SoundWeaponType::Blazer);
  }
  // The light's object goes off only once the fade has ended; sooner, the light would cut out at
  // once.
  if (eng::Light* light = pointLight.Get())
    LightTo(*light, 0, blazerCloseDuration).OnComplete([h = eng::Handle<eng::Light>(light)] {
      if (eng::Light* l = h.Get()) l->gameObject()->SetActive(false);
    });
  // The cutters vanish as the close begins, so they do no cutting while the lids are still moving.
  ShowCutters(false);
}

void BlazerItem::OnCloseCompleted() {
  ShowTrails(false);
  // The first lid to finish closing claims the cool-down; the second would otherwise start
  // another.
  if (isCooldownStarted) return;
  isCooldownStarted = true;
  if (gameObject()->activeInHierarchy()) StartCoroutine(CoolDown());
}

eng::Routine BlazerItem::CoolDown() {
  co_await eng::WaitForSeconds(coolDownToRestart);
  // Both flags must be cleared before PlayBlazer, or the next opening's OnOpenCompleted would
  // return without turning. With the default durations a cycle takes 0.5 s to open, 0.5 s to close
  // and 3 s to rest, plus its turns.
  isCooldownStarted = false;
  isBlazerStarted = false;
  PlayBlazer();
}

void BlazerItem::SetRotationTimeTo_Slow() {
  if (LongSawEasing* player = easing.Get()) player->SetTimeToSlow();
}

void BlazerItem::SetRotationTimeTo_Normal() {
  if (LongSawEasing* player = easing.Get()) player->SetTimeToNormal();
}

void BlazerItem::ShowCutters(bool show) {
  for (const auto& cutter : circularCutters)
    if (CircularSawItem* c = cutter.Get()) c->gameObject()->SetActive(show);
}

void BlazerItem::ShowTrails(bool show) {
  for (const auto& trail : trails)
    if (eng::Object* t = trail.Get()) t->SetActive(show);
}

float BlazerItem::OpenWeight() const {
  for (const auto& skin : blazerSkins)
    if (skin) return skin->GetBlendShapeWeight(0);
  return 0;
}

bool BlazerItem::AreCuttersShown() const {
  for (const auto& cutter : circularCutters)
    if (cutter && cutter->gameObject()->activeInHierarchy()) return true;
  return false;
}

// ---- the part

namespace Vornik::QV::GameItems {

void Blazer::Start() {
  GameItem::Start();
  if (PlayerTYPE == PlayerType::Enemy) FaceThePlayer();
}

void Blazer::FaceThePlayer() {
  // Start and Setup can both ask for this. A second half turn would undo the first (180 + 180 =
  // 360), so the flag lets only one through.
  if (facesThePlayer_) return;
  facesThePlayer_ = true;
  const eng::Quaternion turn = eng::Quaternion::Euler(0, 180, 0);
  ForEach(blazerList, [&turn](BlazerItem& b) {
    // The half turn is multiplied on the left, so it applies after the existing offset: (0, 0, 0)
    // becomes (0, 180, 0).
    if (LongSawEasing* player = b.easing.Get())
      player->rotationOffset = (turn * eng::Quaternion::Euler(player->rotationOffset)).eulerAngles();
  });
}

void Blazer::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  if (_layer == Layers::EnemyLayer) FaceThePlayer();
  // Kept in the part so that EnableDamage can restore it after DisableDamage has zeroed the
  // cutters.
  damageValue = GameManager::GetDamageFromUpgrade(_damage.Value, *this);
  ForEach(blazerList, [this](BlazerItem& b) { b.Setup(damageValue); });
}

void Blazer::SetActivate(bool _isActive) {
  if (StaysOff(*this, _isActive)) return;
  GameItem::SetActivate(_isActive);
  ForEach(blazerList, [_isActive](BlazerItem& b) {
    // Switching on only schedules an opening, which will test this flag. Switching off closes at
    // once; the cool-down that follows the close then finds the flag false and the cycle rests
    // there.
    b.IsEnable = _isActive;
    _isActive ? b.ActivateBlazer() : b.OnBlazerRotateAnimationStoped();
  });
}

// Only the cutters' damage changes; the drum goes on opening and turning.
void Blazer::DisableDamage() { ForEach(blazerList, [](BlazerItem& b) { b.SetDamage(0); }); }

void Blazer::EnableDamage() { ForEach(blazerList, [this](BlazerItem& b) { b.SetDamage(damageValue); }); }

}  // namespace Vornik::QV::GameItems
