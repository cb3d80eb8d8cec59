#pragma once
// The enemy pilot icons: nine characters, in their order, then the bonus box.
namespace eng {
class Transform;
}

namespace Vornik::QV::Screens {

namespace EnemyIcons {
inline constexpr const char* kPanelName = "Enemy Top Panel";
inline constexpr const char* kHolderName = "Enemy Icons";
// Adds the ten icons, all hidden, under holder.
void Fill(eng::Transform* holder);
}  // namespace EnemyIcons

// Puts an enemy panel on the build and the fight screen of the game scene.
void AddEnemyIconsBuilders();

}  // namespace Vornik::QV::Screens
