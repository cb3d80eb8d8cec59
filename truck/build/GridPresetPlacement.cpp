// A ready-made build laid out on the grid with a small show: the parts on the grid go back to
// their cards, then each part of the build is made at its card, takes one from the card's count
// and flies to its cell, one after another; the body flies from where it stands.
#include <algorithm>
#include <memory>
#include <set>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Tween.hpp"
#include "foundation/GameManager.hpp"
#include "screens/UIManager.hpp"
#include "truck/parts/GameItem.hpp"
#include "truck/build/GridSystem.hpp"
#include "truck/input/InputSystem.hpp"
#include "truck/inventory/ItemsPanel.hpp"
#include "truck/inventory/PanelDataManager.hpp"
#include "truck/parts/PartCatalog.hpp"
#include "truck/build/SavedGame.hpp"
#include "truck/inventory/UIGameItem.hpp"

namespace {

// The first laid-out card of the type; cards hidden by the layout keep an old type.
UIGameItem* CardOfType(const ItemsPanel* strip, GameItemTypeEnum type) {
  if (!strip) return nullptr;
  for (const auto& handle : strip->UISelectionItems)
    if (UIGameItem* card = handle.Get(); card && card->gameObject()->activeSelf() && card->CurrentItemType == type)
      return card;
  return nullptr;
}

// Where a part made at the card stands: the card's middle on the screen, in the grid's plane.
eng::Vector3 CardWorldPoint(const UIGameItem& card) {
  const eng::ui::RectTransform* rect = eng::ui::RectOf(card.gameObject());
  const eng::Vector2 screen = rect ? rect->WorldRect().center()
                                   : eng::Vector2(card.transform()->position().x, card.transform()->position().y);
  const eng::Vector2 w = Vornik::VornInput::InputSystem::GetScreenToWorldPoint(eng::Vector3(screen.x, screen.y, 0));
  return {w.x, w.y, 0};
}

}  // namespace

AnimationData::AnimationData(GameItem* _target, eng::Vector3 _targetPos, std::function<void()> _onCompleted)
    : Target(_target), TargetPosition(_targetPos), OnAnimationComplete(std::move(_onCompleted)) {}

GameItem* GridSystem::ReturnPartsForLayout() {
  GameItem* body = nullptr;
  auto sendBack = [](GameItem& part) {
    // Its card's count comes back now, before the new parts take theirs; the flight is for the eye.
    part.OnItemDestroyed(part.UIIndex);
    part.OnItemDestroyed.RemoveAllListeners();
    part.ReturnToInventory();
  };
  if (GameItem* held = Target.Get()) {
    Target.Reset();
    if (held->IsStaticOnGrid) {
      body = held;
    } else {
      OnItemReturnToInventoryEvent(held);
      sendBack(*held);
    }
  }
  for (GameItem* part : GetGameItemsOnGrid()) {
    grid->UpdateGridData(part->GridPoint, GridData());
    SetItemBlocks(*part, false);
    if (part->Type == GameItemTypeEnum::Body)
      body = part;
    else
      sendBack(*part);
  }
  return body;
}

eng::Routine GridSystem::PlaceItemsWithAnimationOnGridRoutine(ItemsPanel* currentItemsPanel) {
  if (placingItems_) co_return;
  placingItems_ = true;
  const eng::Handle<GridSystem> self(this);
  const eng::Handle<ItemsPanel> strip(currentItemsPanel);
  Vornik::GameManager* game = Vornik::GameManager::Instance();
  if (game) game->SetIsGridLive(false);
  UIManager::SetFightButton(false);

  if (grid) ReturnPartsForLayout();
  if (eng::Object* old = gridVisualParent.Get()) eng::Destroy(old);
  GridSavedItems = SavedGame::Game().GridData;
  keptEntries_.clear();
  MakeGrid();

  const std::vector<GridItemData> entries = GridSavedItems.HasData ? GridSavedItems.Data : std::vector<GridItemData>{};
  // Entries without a part count as landed at once; flights when they land.
  auto landed = std::make_shared<size_t>(0);
  auto flightLanded = std::make_shared<std::vector<bool>>();
  std::set<std::pair<int, int>> claimed;
  auto cellOf = [this](eng::Vector3 point) {
    std::pair<int, int> cell;
    grid->GetXYFromWorldPosition(point, cell.first, cell.second);
    return cell;
  };
  auto onGrid = [this](std::pair<int, int> cell) { return grid->Contains(cell.first, cell.second); };

  GameItem* body = FindStaticBody();
  const auto bodyEntry = std::find_if(entries.begin(), entries.end(), [&](const GridItemData& e) {
    return e.ItemType == GameItemTypeEnum::Body && onGrid(cellOf(e.GridPoint));
  });
  // A build without a body keeps the body on its own cell, so the truck still has one.
  if (bodyEntry == entries.end() && body) {
    PlaceBodyFallback(false);
    claimed.insert(cellOf(body->GridPoint));
  }

  std::vector<AnimationData> flights;
  std::string skipped;
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    const GridItemData& entry = *it;
    const std::pair<int, int> cell = cellOf(entry.GridPoint);
    auto skip = [&](const char* why) {
      ++*landed;
      skipped.append(skipped.empty() ? "" : "; ").append(GameItemTypeName(entry.ItemType)).append(" ").append(why);
    };
    if (entry.ItemType == GameItemTypeEnum::Body) {
      if (it != bodyEntry || !body) {
        skip(body ? "a second body, or off the grid" : "no body in the scene");
        continue;
      }
      claimed.insert(cell);
      const eng::Handle<GameItem> handle(body);
      const size_t index = flightLanded->size();
      flightLanded->push_back(false);
      flights.emplace_back(body, entry.GridPoint, [this, self, handle, landed, flightLanded, index, point = entry.GridPoint] {
        ++*landed;
        (*flightLanded)[index] = true;
        GameItem* landedBody = handle.Get();
        if (!self || !landedBody) return;
        landedBody->SetGridWorldPoint(point);
        landedBody->BeforeGridPoint = point;
        landedBody->IsOnTheGridSlot = true;
        landedBody->IsStaticOnGrid = true;
        Occupy(*landedBody);
      });
      continue;
    }
    if (!onGrid(cell) || claimed.count(cell)) {
      skip("off the grid or on a taken cell");
      continue;
    }
    UIGameItem* card = CardOfType(strip.Get(), entry.ItemType);
    if (!card) {
      skip("has no card");
      continue;
    }
    // A card with nothing left gives no part: the count never goes below 0.
    if (card->CurrentItemsCount() <= 0) {
      skip("has no part left on its card");
      continue;
    }
    const eng::Vector3 start = CardWorldPoint(*card);
    GameItem* part = PartCatalog::Create(entry.ItemType, start, eng::Quaternion::identity());
    if (!part) {
      skip("cannot be made");
      continue;
    }
    claimed.insert(cell);
    if (const eng::Object* mark = card->NotificationICon.Get(); mark && mark->activeSelf()) card->SetNotificationIcon(false);
    card->DecreaseItemsCount();
    card->SaveCurrentData();
    if (card->CurrentItemsCount() == 0 && card->MoreItemCount() > 0) card->SetMoreWatchAdButtonSetactive(true);
    card->UpdateUI();
    strip->LinkToStrip(*part);
    const PanelDataManager* panel = PanelDataManager::Instance();
    part->ItemLevelTYPE = panel ? panel->GetButtonData(entry.ItemType, true).LevelType : ItemLevelType::Plastic;
    part->StartPoint = start;
    part->UIIndex = card->Index;
    part->GridPoint = entry.GridPoint;
    part->BeforeGridPoint = entry.GridPoint;
    const eng::Handle<GameItem> handle(part);
    const size_t index = flightLanded->size();
    flightLanded->push_back(false);
    flights.emplace_back(part, entry.GridPoint,
                         [this, self, handle, landed, flightLanded, index, point = entry.GridPoint,
                          rotation = entry.Rotation] {
                           ++*landed;
                           (*flightLanded)[index] = true;
                           GameItem* landedPart = handle.Get();
                           if (!self || !landedPart) return;
                           landedPart->transform()->SetPosition(point);
                           landedPart->transform()->SetRotation(rotation);
                           Occupy(*landedPart);
                         });
  }
  if (!skipped.empty()) eng::Log::Warning("VORN| Ready-made build entries without a part: " + skipped);

  for (const AnimationData& flight : flights) {
    if (GameItem* part = flight.Target.Get()) {
      eng::Tweens::Move(part->transform(), flight.TargetPosition, kFlightDuration)
          .SetEase(eng::Ease::InOutQuad)
          .OnComplete(flight.OnAnimationComplete);
    } else if (flight.OnAnimationComplete) {
      flight.OnAnimationComplete();
    }
    co_await eng::WaitForSeconds(kFlightInterval);
    if (!self) co_return;
  }
  // A part destroyed in flight never lands; it holds up nothing.
  auto allLanded = eng::WaitUntil([&flights, landed, flightLanded, count = entries.size()] {
    size_t lost = 0;
    for (size_t i = 0; i < flights.size(); ++i)
      if (!(*flightLanded)[i] && !flights[i].Target) ++lost;
    return *landed + lost >= count;
  });
  co_await allLanded;
  if (!self) co_return;

  ScheduleConnectionCheck(nullptr);
  if (SavedGame::CurrentLevelNo() != 0 && !SavedGame::IsQuestEnable()) SaveGridDataLater(kSaveDelay);
  placingItems_ = false;
  if (Vornik::GameManager* manager = Vornik::GameManager::Instance()) manager->SetIsGridLive(true);
  LogBuild();
}
