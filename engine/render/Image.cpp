/*
 * Reads, writes and fills four-byte pixels in one flat array, and moves whole pictures in and out
 * as encoded files. Loading runs from LoadFile through Decode, which turns stb's top-down rows
 * into the bottom-up order used here; saving runs from WritePng through EncodePng, which reads the
 * rows backwards and leaves the picture unchanged. The pixel and rectangle calls clamp, skip or
 * clip their coordinates first, because the array itself is indexed unchecked.
 */
#include "engine/render/Image.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "engine/core/Files.hpp"
#include "engine/core/Log.hpp"

namespace eng {

Color32 Color32::From(Color c) {
  // Clamping comes first so that a value outside 0..1 cannot wrap around in the byte. Rounding is
  // to nearest: 0.5 gives 127.5 and is stored as 128.
  auto q = [](float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
  return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

Image::Image(int width, int height, Color32 fill) {
  // A side of zero or less leaves both sizes at 0 and no bytes, so empty() holds.
  if (width <= 0 || height <= 0) return;
  width_ = width;
  height_ = height;
  rgba_.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  Fill(fill);
}

Color32 Image::GetPixel(int x, int y) const {
  if (empty()) return {0, 0, 0, 0};
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  // Rows come first, then columns: in a picture 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3)
  // * 4 = 92.
  const uint8_t* p = &rgba_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Image::SetPixel(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &rgba_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
}

void Image::Fill(Color32 c) { FillRect(0, 0, width_, height_, c); }

void Image::FillRect(int x0, int y0, int x1, int y1, Color32 c) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, width_);
  y1 = std::min(y1, height_);
  // Must come before the subtraction below, where a negative width would become a huge size_t.
  if (x0 >= x1 || y0 >= y1) return;
  // One row of the colour, copied into each row of the rectangle.
  const size_t n = static_cast<size_t>(x1 - x0);
  std::vector<uint8_t> row(n * 4);
  for (size_t i = 0; i < n; ++i) std::memcpy(&row[i * 4], &c, 4);
  for (int y = y0; y < y1; ++y)
    std::memcpy(&rgba_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x0)) * 4], row.data(),
                row.size());
}

void Image::FlipRows() {
  const size_t row = static_cast<size_t>(width_) * 4;
  std::vector<uint8_t> tmp(row);
  // Stops at half the height, since going on would swap the rows back. With 5 rows, 0 and 4 then 1
  // and 3 change places and row 2 stays.
  for (int y = 0; y < height_ / 2; ++y) {
    uint8_t* a = &rgba_[static_cast<size_t>(y) * row];
    uint8_t* b = &rgba_[static_cast<size_t>(height_ - 1 - y) * row];
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
}

std::optional<Image> Image::Decode(std::string_view bytes, const std::string& sourceName) {
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb deliver RGBA whatever the file holds, so the sizes below use 4 and not
  // channels.
  stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                        static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!data) {
    Log::Error("Image '" + sourceName + "' could not be decoded: " + stbi_failure_reason());
    return std::nullopt;
  }
  Image img;
  img.width_ = w;
  img.height_ = h;
  img.rgba_.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  img.FlipRows();  // files are stored top row first
  return img;
}

std::optional<Image> Image::LoadFile(const std::string& path) {
  std::optional<std::string> bytes = ReadWholeFile(path);
  if (!bytes) {
    Log::Error("Image '" + path + "' could not be read");
    return std::nullopt;
  }
  return Decode(*bytes, path);
}

std::string Image::EncodePng() const {
  std::string out;
  if (empty()) return out;
  auto sink = [](void* ctx, void* data, int size) {
    static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  // Bottom-up rows: start at the last row and walk up with a negative stride.
  const int stride = width_ * 4;
  // With width 2 and 3 rows the stride is 8, so reading starts at byte 16 and goes on to 8 and 0.
  const uint8_t* top = rgba_.data() + static_cast<size_t>(height_ - 1) * static_cast<size_t>(stride);
  stbi_write_png_to_func(sink, &out, width_, height_, 4, top, -stride);
  return out;
}

bool Image::WritePng(const std::string& path) const {
  const std::string png = EncodePng();
  if (png.empty()) {
    Log::Error("PNG '" + path + "': nothing to write");
    return false;
  }
  const std::string tmp = path + ".tmp";
  {
    // The stream closes at the end of this block, so its buffer is flushed before the rename.
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    f.write(png.data(), static_cast<std::streamsize>(png.size()));
    if (!f) {
      Log::Error("PNG '" + path + "' could not be written");
      std::remove(tmp.c_str());
      return false;
    }
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    Log::Error("PNG '" + path + "' could not be put in place");
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace eng
