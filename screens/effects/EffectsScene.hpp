#pragma once
// The game scene's effect managers: slow motion, the part-death slow motion and the debris spawner;
// and the debris and explosion templates they use.
namespace Vornik::QV::Screens {

void AddEffectsBuilders();

}  // namespace Vornik::QV::Screens
