#pragma once
// Lines and trails: strips of quads along a list of points, widths from a curve and colours
// from a gradient over the length, turned to face the camera (or laid flat in the object's x-y
// plane). The strip is rebuilt for each camera that draws it.
#include <memory>
#include <vector>

#include "engine/render/Curves.hpp"
#include "engine/render/Renderer.hpp"

namespace eng {

enum class LineTextureMode {
  Stretch,               // u runs 0..1 over the whole line
  Tile,                  // u counts world units along the line
  DistributePerSegment,  // u runs 0..1 with every segment the same share
  RepeatPerSegment       // u counts segments
};
enum class LineAlignment { View, TransformZ };

// What lines and trails share: width, colour, texture mode, and the strip builder.
class StripRenderer : public Renderer {
 public:
  StripRenderer();

  AnimationCurve widthCurve = AnimationCurve::Constant(0, 1, 1);
  float widthMultiplier = 1;
  Gradient colorGradient;
  LineTextureMode textureMode = LineTextureMode::Stretch;
  LineAlignment alignment = LineAlignment::View;
  int numCornerVertices = 0;  // kept for copies of the settings; corners are mitred
  int numCapVertices = 0;

  // Shortcuts onto the curve and the gradient (two keys each).
  float startWidth() const { return widthCurve.Evaluate(0) * widthMultiplier; }
  float endWidth() const { return widthCurve.Evaluate(1) * widthMultiplier; }
  void SetStartWidth(float w);
  void SetEndWidth(float w);
  void SetWidth(float start, float end);
  Color startColor() const { return colorGradient.Evaluate(0); }
  Color endColor() const { return colorGradient.Evaluate(1); }
  void SetStartColor(Color c);
  void SetEndColor(Color c);
  // Copies every drawing setting (widths, colours, modes, materials, shadows, order).
  void CopySettingsFrom(const StripRenderer& other);

  Bounds bounds() const override { return bounds_; }

 protected:
  // Builds the strip for world-space points; `t` per point is its place along the strip (0..1)
  // for width and colour.
  void BuildStrip(const std::vector<Vector3>& points, const std::vector<float>& t, bool closed, const ViewInfo& view);
  void DrawStrip(const ViewInfo& view, std::vector<DrawCall>& out);
  std::shared_ptr<Mesh> strip_ = std::make_shared<Mesh>();
  Bounds bounds_;
};

class LineRenderer : public StripRenderer {
 public:
  bool useWorldSpace = true;  // false: points are in the object's local space
  bool loop = false;

  int positionCount() const { return static_cast<int>(positions_.size()); }
  void SetPositionCount(int count);  // new points start at the origin
  Vector3 GetPosition(int index) const;
  void SetPosition(int index, Vector3 p);  // ignored (logged) out of range
  void SetPositions(std::vector<Vector3> points);
  const std::vector<Vector3>& positions() const { return positions_; }

  void CollectDraws(const ViewInfo& view, std::vector<DrawCall>& out) override;

 private:
  std::vector<Vector3> positions_;
};

// Leaves a fading strip behind its moving object: a point is added when the object has moved
// minVertexDistance, and each point lives `time` seconds (scaled time).
class TrailRenderer : public StripRenderer {
 public:
  TrailRenderer();

  float time = 5;
  float minVertexDistance = 0.1f;
  bool emitting = true;
  bool autodestruct = false;  // destroy the object once the trail is empty and it stopped moving

  void Clear();
  int positionCount() const { return static_cast<int>(points_.size()); }
  Vector3 GetPosition(int index) const;
  void AddPosition(Vector3 p);

  void LateUpdate() override;
  void CollectDraws(const ViewInfo& view, std::vector<DrawCall>& out) override;

 private:
  struct Point {
    Vector3 p;
    double born;
  };
  std::vector<Point> points_;  // oldest first
};

}  // namespace eng
