/*
 * Builds a full-screen cover with a card and a separate bottom strip once, then matches both to
 * the state of PublisherServices on every LateUpdate. Nothing is pushed to the panel: it polls the
 * advertisement being shown, switches objects on or off, rewrites the texts and then follows the
 * cover touches. Each widget is reached through a handle that is checked before use, so a
 * destroyed one is skipped. Closing goes through PublisherServices, and the cover follows from
 * what the next poll finds.
 */
#include "engine/ui/AdPanel.hpp"

#include <cmath>

#include "engine/core/Input.hpp"
#include "engine/net/Publisher.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/UiKit.hpp"

namespace eng::ui {

// A repeated call returns the panel already in the world instead of stacking a second canvas. The
// component sits on the canvas object itself, which is why LateUpdate can read the scale with
// GetComponent.
AdPanel* AdPanel::Install(World& world) {
  if (auto* existing = world.FindObjectOfType<AdPanel>(true)) return existing;
  Canvas* canvas = kit::ScreenCanvas(world, "Advertisement Panel", kSortingOrder, 0.5f);
  world.DontDestroyOnLoad(canvas->gameObject());
  return canvas->gameObject()->AddComponent<AdPanel>();
}

void AdPanel::Awake() { Build(); }

void AdPanel::Build() {
  Transform* root = transform();
  // The cover: dark, full screen, and a raycast target so nothing under it can be touched.
  Image* cover = kit::Panel(root, "Cover", Vector2::zero(), Vector2::zero(), Color(0.02f, 0.02f, 0.05f, 0.94f), nullptr);
  cover->rectTransform()->Stretch();
  cover_.Reset(cover->gameObject());
  Image* card = kit::Panel(cover->transform(), "Card", Vector2(0, 80), Vector2(900, 1100), Color(0.93f, 0.93f, 0.96f, 1),
                           kit::RoundedSprite(40, 8, 0.75f));
  card->raycastTarget = false;
  Text* title = kit::Label(card->transform(), "Title", Vector2(0, 400), Vector2(820, 120), "ADVERTISEMENT", 80,
                           TextAlignment::MiddleCenter, Color(0.12f, 0.12f, 0.18f, 1));
  title->bold = true;
  title_.Reset(title);
  detail_.Reset(kit::Label(card->transform(), "Detail", Vector2(0, 150), Vector2(820, 260), "", 44,
                           TextAlignment::MiddleCenter, Color(0.25f, 0.25f, 0.32f, 1)));
  countdown_.Reset(kit::Label(card->transform(), "Countdown", Vector2(0, -150), Vector2(820, 120), "", 56,
                              TextAlignment::MiddleCenter, Color(0.2f, 0.45f, 0.9f, 1)));
  Button* close = kit::MakeButton(card->transform(), "Close", Vector2(0, -400), Vector2(420, 130), "CLOSE",
                                  Color(0.9f, 0.3f, 0.3f, 1));
  close->onClick.AddPersistentListener([] { PublisherServices::Instance().Close(); });
  close_.Reset(close);

  Image* banner = kit::Panel(root, "Banner", Vector2::zero(), Vector2(0, 150), Color(0.95f, 0.8f, 0.2f, 1), nullptr);
  // Anchored to both bottom corners with the pivot on the lower edge, so the strip spans the width
  // and a larger height grows it upwards.
  banner->rectTransform()->SetAnchors(Vector2(0, 0), Vector2(1, 0));
  banner->rectTransform()->SetPivot(Vector2(0.5f, 0));
  banner->rectTransform()->SetAnchoredPosition(Vector2::zero());
  Text* bannerText = kit::Label(banner->transform(), "Label", Vector2::zero(), Vector2(1000, 150), "banner advertisement",
                                44, TextAlignment::MiddleCenter, Color(0.2f, 0.15f, 0.05f, 1));
  bannerText->rectTransform()->Stretch();
  banner_.Reset(banner->gameObject());

  // Both parts start hidden; LateUpdate switches them on when the services call for them.
  cover->gameObject()->SetActive(false);
  banner->gameObject()->SetActive(false);
}

void AdPanel::LateUpdate() {
  const PublisherServices& services = PublisherServices::Instance();
  const ShowingAd* ad = services.showing();
  if (Object* cover = cover_.Get(); cover && cover->activeSelf() != (ad != nullptr)) cover->SetActive(ad != nullptr);
  if (Object* banner = banner_.Get(); banner && banner->activeSelf() != services.bannerVisible())
    banner->SetActive(services.bannerVisible());
  if (Object* banner = banner_.Get(); banner && banner->activeSelf()) {
    const Canvas* canvas = GetComponent<Canvas>();
    // Canvas units are pixels divided by the scale factor: 150 pixels at a factor of 0.5 give a
    // height of 300. A missing canvas or a factor of 0 counts as 1, which avoids dividing by zero.
    const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1;
    const Vector2 size(0, bannerPixels_ / scale);
    if (auto* rect = banner->GetComponent<RectTransform>(); rect && rect->sizeDelta() != size) rect->SetSizeDelta(size);
  }
  if (!ad) {
    // A press left over from a finished advertisement must not count towards closing a later one.
    pressedOnClose_.clear();
    return;
  }
  if (Text* d = detail_.Get()) {
    std::string text = std::string(AdKindName(ad->info.kind)) + "\nplacement: " +
                       (ad->info.placement.empty() ? std::string("(none)") : ad->info.placement);
    if (!ad->info.customData.empty()) text += "\n" + ad->info.customData;
    d->text = text;
  }
  // The countdown rounds up, so 0.3 seconds left still reads "Closes in 1" and the text never
  // shows 0 while the button is hidden.
  const bool done = ad->secondsLeft <= 0;
  if (Text* c = countdown_.Get())
    c->text = done ? "You may close it now" : "Closes in " + std::to_string(static_cast<int>(std::ceil(ad->secondsLeft)));
  if (Button* b = close_.Get(); b && b->gameObject()->activeSelf() != done) b->gameObject()->SetActive(done);
  FollowFingers();
}

void AdPanel::FollowFingers() {
  // While the button is hidden the rectangle is null and no finger counts as over it. A finger put
  // down during the countdown is therefore not recorded, and lifting it on the button once that
  // appears does nothing.
  const Button* close = close_.Get();
  const RectTransform* rect = close && close->gameObject()->activeInHierarchy() ? close->GetComponent<RectTransform>() : nullptr;
  for (const Touch& t : Input::coverTouches()) {
    const bool over = rect && rect->WorldRect().Contains(t.position);
    switch (t.phase) {
      case TouchPhase::Began:
        if (over) pressedOnClose_.insert(t.fingerId);
        break;
      case TouchPhase::Ended:
        // The erase comes first so that the finger is forgotten wherever it lifts.
        if (pressedOnClose_.erase(t.fingerId) && over) PublisherServices::Instance().Close();
        break;
      case TouchPhase::Canceled: pressedOnClose_.erase(t.fingerId); break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary: break;
    }
  }
}

}  // namespace eng::ui
