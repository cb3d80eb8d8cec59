#pragma once
// Plain RGBA8 pictures in memory, rows stored bottom-up (row 0 is the bottom), so pixel (x, y)
// sits where texture coordinate (x / width, y / height) and screen pixel (x, y) do. PNG decoding
// and encoding go through stb, which needs no display.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"

namespace eng {

struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Color32&) const = default;
  static Color32 From(Color c);
  Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

class Image {
 public:
  Image() = default;
  Image(int width, int height, Color32 fill = {0, 0, 0, 0});

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ <= 0 || height_ <= 0; }
  // Clamped to the edges; an empty image reads clear black.
  Color32 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color32 c);  // ignored outside
  void Fill(Color32 c);
  // Pixels x0 <= x < x1, y0 <= y < y1, clipped to the picture.
  void FillRect(int x0, int y0, int x1, int y1, Color32 c);
  const std::vector<uint8_t>& bytes() const { return rgba_; }
  std::vector<uint8_t>& bytes() { return rgba_; }
  // Mirrors the rows: converts between bottom-up and top-down storage.
  void FlipRows();

  // PNG (and the other formats stb reads) from bytes or a file; none, logged, when unreadable.
  static std::optional<Image> Decode(std::string_view bytes, const std::string& sourceName);
  static std::optional<Image> LoadFile(const std::string& path);
  std::string EncodePng() const;
  // Written next to the target and renamed over it, so a reader never sees half a file.
  bool WritePng(const std::string& path) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> rgba_;
};

}  // namespace eng
