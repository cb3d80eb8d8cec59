#pragma once
// Textures: pictures in memory that drawing samples (Texture2D), and targets a camera draws into
// (RenderTexture). Both are shared assets: hold them through std::shared_ptr.
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/GpuResource.hpp"
#include "engine/render/Image.hpp"

namespace eng {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture : public GpuResource {
 public:
  std::string name;

  int width() const { return width_; }
  int height() const { return height_; }
  FilterMode filterMode() const { return filter_; }
  void SetFilterMode(FilterMode f);
  TextureWrapMode wrapMode() const { return wrap_; }
  void SetWrapMode(TextureWrapMode w);
  virtual bool isRenderTarget() const { return false; }

 protected:
  int width_ = 0, height_ = 0;
  FilterMode filter_ = FilterMode::Bilinear;
  TextureWrapMode wrap_ = TextureWrapMode::Repeat;
};

class Texture2D : public Texture {
 public:
  Texture2D(int width, int height, Color fill = Color::clear());
  explicit Texture2D(Image image, std::string name = "");

  const Image& image() const { return image_; }
  Color GetPixel(int x, int y) const { return image_.GetPixel(x, y).ToColor(); }
  // Pixel edits show in drawing after Apply.
  void SetPixel(int x, int y, Color c) { image_.SetPixel(x, y, Color32::From(c)); }
  void Apply() { MarkChanged(); }
  // Replaces the picture with decoded bytes (PNG); false, logged, keeps the old one.
  bool LoadImage(std::string_view bytes);
  std::string EncodeToPNG() const { return image_.EncodePng(); }

  // None, logged, when the file is missing or not a picture.
  static std::shared_ptr<Texture2D> LoadFile(const std::string& path);
  // A picture among the content assets ("textures/grid.png"); paths leaving the root are refused.
  static std::shared_ptr<Texture2D> LoadContent(std::string_view path);
  // One white pixel: what untextured drawing samples.
  static const std::shared_ptr<Texture2D>& white();

 private:
  Image image_;
};

class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height, int depthBits = 24);
  ~RenderTexture() override;

  int depth() const { return depth_; }
  // Drawing into it creates it as well; Create only makes the state explicit.
  bool Create();
  bool IsCreated() const { return created_; }
  // Frees the device copy; the next drawing into it starts from a fresh, cleared target.
  void Release();
  bool isRenderTarget() const override { return true; }
  // The picture last drawn into it (rows bottom-up); empty when nothing was drawn since Create.
  Image ReadPixels() const;

 private:
  friend class RenderSystem;
  int depth_;
  bool created_ = false;
};

}  // namespace eng
