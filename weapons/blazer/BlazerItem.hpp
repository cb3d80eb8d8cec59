#pragma once
// The blazer: a drum that opens, lights up, spins its cutters a fixed number of turns, closes and
// rests, over and over, for the whole fight.
//
// BlazerItem runs that cycle. It opens the drum's skins (blend shape 0 from 0, closed, to 100,
// open), tweens its light up and swells its electric effect; once the drum is open it shows the
// trails, and for each turn shows the cutters and has its eased-rotation player (which never
// starts by itself) play one step; after the last turn it closes everything, hides the cutters
// and waits out a cool-down before opening again. The cutters are saw blades: they cut only
// while they are shown, that is during the turns.
//
// Each skin's tween reports its own end, so the open and the close end once per skin: the turns
// start once per opening and one cool-down starts per closing. A cycle stops quietly wherever a
// guard fails (fight over, part dead, switched off at the next opening); switching the part on
// again schedules a new opening. A tween that ends after the blazer has gone does nothing.
//
// The part (class Blazer) hands it its damage and the fight's switches.
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "truck/parts/GameItem.hpp"
#include "weapons/WeaponBehaviour.hpp"

class CircularSawItem;
class LongSawEasing;
namespace eng {
class Light;
class ParticleSystem;
class SkinnedMeshRenderer;
}  // namespace eng

class BlazerItem : public WeaponBehaviour {
 public:
  static constexpr const char* kPlayBlazer = "PlayBlazer";
  static constexpr float kFirstOpenMin = 1, kFirstOpenMax = 2.5f;  // seconds after it is armed
  static constexpr float kLightOpenIntensity = 6;
  static constexpr float kLoopSoundInterval = 1;  // seconds between the turns' sounds

  eng::Handle<GameItem> Item;  // the owning part
  std::vector<eng::Handle<eng::SkinnedMeshRenderer>> blazerSkins;  // blend shape 0: 0 closed, 100 open
  std::vector<eng::Handle<CircularSawItem>> circularCutters;       // shown only while turning
  std::vector<eng::Handle<eng::Object>> trails;                    // shown while the drum is open
  eng::Handle<eng::ParticleSystem> electricFX;                     // optional
  int maxRotationCount = 2;        // turns a cycle
  float coolDownToRestart = 3;     // seconds from the end of a close to the next open
  int currentRotationCount = 0;
  eng::Handle<eng::Light> pointLight;  // the drum light
  float blazerOpenDuration = 0.5f;
  float blazerCloseDuration = 0.5f;
  bool IsEnable = false;           // set on the first frame; the part's switch
  eng::Handle<LongSawEasing> easing;
  bool isCooldownStarted = false;  // a cool-down runs, or was claimed
  bool isBlazerStarted = false;    // this opening has started the turns
  eng::Vector3 electricFXOpenScale;
  eng::Vector3 electricFXCloseScale;

  // Every cutter cuts damage a second on the part's layer; then the first open is scheduled.
  void Setup(float _damage);
  void SetDamage(float damage);
  // Schedules the next open a random 1 to 2.5 s on.
  void ActivateBlazer();
  // Opens, lights and turns, when the blazer may.
  void PlayBlazer();
  // Closes the drum; its end starts the cool-down.
  void OnBlazerRotateAnimationStoped();
  void SetRotationTimeTo_Slow();
  void SetRotationTimeTo_Normal();

  // Blend shape 0 of the first skin (0 closed .. 100 open), 0 without skins.
  float OpenWeight() const;
  bool AreCuttersShown() const;

  void Start() override;

 private:
  bool MayRun() const;  // the fight is live and the part alive
  void Open();
  void OnOpenCompleted();
  void PlayBlazerRotate();
  void OnRotationStepDone();
  void OnCloseCompleted();
  void ShowCutters(bool show);
  void ShowTrails(bool show);
  eng::Routine CoolDown();
};

namespace Vornik::QV::GameItems {

class Blazer : public GameItem {
 public:
  std::vector<eng::Handle<BlazerItem>> blazerList;
  float damageValue = 0;

  void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) override;
  void SetActivate(bool _isActive) override;
  void DisableDamage() override;
  void EnableDamage() override;

 protected:
  void Start() override;

 private:
  // On the enemy's mirrored truck the cutters turn the other way, biting down at its front.
  void FaceThePlayer();
  bool facesThePlayer_ = false;
};

}  // namespace Vornik::QV::GameItems
