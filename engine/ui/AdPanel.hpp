#pragma once
// The desktop's stand-in for the publisher's full-screen advertisements and banner: while the
// publisher stand-in (engine/net/Publisher.hpp) shows an advertisement interactively, a canvas
// over everything else covers the screen with an "ADVERTISEMENT" card naming the kind and
// placement, a countdown, and a close button once the countdown has run out. It stands for
// another app's view: the fingers it answers are those that touched down under it
// (Input::coverTouches), which the game never sees. While a banner is up, a strip along the bottom
// of the screen says so.
#include <set>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/World.hpp"

namespace eng::ui {

class Button;
class Text;

class AdPanel : public Component {
 public:
  static constexpr int kSortingOrder = 30000;

  // Makes the panel's object (kept across scene loads) in `world`, once per World.
  static AdPanel* Install(World& world);

  void Awake() override;
  void LateUpdate() override;

  // The banner strip's height in screen pixels: a real banner's size is the service's, so the game
  // tells the stand-in the height it keeps room for.
  static void SetBannerHeight(float pixels) { bannerPixels_ = pixels > 0 ? pixels : 0; }
  static float bannerHeight() { return bannerPixels_; }

 private:
  void Build();
  // A press that went down on the close button and lifts on it closes the advertisement.
  void FollowFingers();
  Handle<Object> cover_;
  Handle<Object> banner_;
  Handle<Text> title_;
  Handle<Text> detail_;
  Handle<Text> countdown_;
  Handle<Button> close_;
  std::set<int> pressedOnClose_;  // cover fingers that went down on the close button
  static inline float bannerPixels_ = 150;
};

}  // namespace eng::ui
