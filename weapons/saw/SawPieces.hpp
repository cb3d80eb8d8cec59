#pragma once
// The pieces every saw blade is drawn with, the saws' and the blazer's cutters alike: the toothed
// steel disc, the sparks thrown from its front edge while it bites, and the dust it raises from
// the ground.
namespace eng {
class Object;
}

namespace PartTemplates {

// A disc of the radius facing the camera, its teeth round the rim, on a child "Blade Spin".
eng::Object* AddSawDisc(eng::Object& parent, float radius);
// Sparks thrown up and forward from the blade's front edge, on a hidden child "Sparks"; its
// effect loops once played and does not play by itself.
eng::Object* AddSawSparks(eng::Object& blade, float radius);
// A puff of grit thrown up over the road (a template's content; it plays as it is made).
void AddSawDust(eng::Object& root);

}  // namespace PartTemplates
