#pragma once
// Leaves a band at the bottom of the screen for the advertising banner: while the ad manager keeps
// room for it, the interface root this sits on has its bottom edge raised by the banner's height
// and shrinks by the banner's share of the screen, so a layout made for the whole screen fits
// above the band. One child, the background exception, keeps its size through the change.
#include <optional>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

namespace eng::ui {
class RectTransform;
}

class BannerArea : public eng::Component {
 public:
  BannerArea() { wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  // Whether the interface keeps the band, and the banner's height in screen pixels.
  struct Room {
    bool active = false;
    int height = 0;
  };

  bool m_BannerIsActive = false;
  eng::Handle<eng::ui::RectTransform> CurrentRectTransform;  // its own rectangle, when unset
  eng::Handle<eng::ui::RectTransform> BackgroundException;   // a child that keeps its size
  eng::Vector2 CurrentRTransform_StartScale;
  eng::Vector2 BGException_StartScale;
  eng::Vector2 CurrentRTransform_StartOffsetMin;
  eng::Vector2 CurrentRTransform_StartOffsetMax;
  eng::Vector2 BGException_StartOffsetMin;
  eng::Vector2 BGException_StartOffsetMax;

  // The ad manager's word: no band without a manager. An imposed room (a headless photograph of
  // the band) takes its place while set.
  static Room CurrentRoom();
  static void ImposeRoom(std::optional<Room> room) { imposed_ = room; }

  // The rectangle's scale with the band: 1 - banner height / screen height.
  static float ScaleFor(int bannerHeight, int screenHeight);

  void Start() override;
  void Update() override;

 private:
  void BannerOn(int bannerHeight);  // in screen pixels
  void BannerOff();
  bool remembered_ = false;
  static inline std::optional<Room> imposed_;
};
