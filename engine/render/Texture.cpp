/*
 * Keeps pictures and render targets as plain state in memory and leaves the device work to the
 * backend. A change to pixels or sampling settings only marks the texture changed, and the backend
 * uploads it again when it next draws with it. A render target holds no pixels here, so reading or
 * releasing it goes through RenderSystem's backend.
 */
#include "engine/render/Texture.hpp"

#include "engine/core/Content.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/RenderSystem.hpp"

namespace eng {

void Texture::SetFilterMode(FilterMode f) {
  // Setting the same filter again must not mark a change, since that would cost a fresh upload of
  // the whole picture.
  if (f == filter_) return;
  filter_ = f;
  MarkChanged();
}

void Texture::SetWrapMode(TextureWrapMode w) {
  if (w == wrap_) return;
  wrap_ = w;
  MarkChanged();
}

Texture2D::Texture2D(int width, int height, Color fill) : image_(width, height, Color32::From(fill)) {
  width_ = image_.width();
  height_ = image_.height();
}

Texture2D::Texture2D(Image image, std::string n) : image_(std::move(image)) {
  name = std::move(n);
  width_ = image_.width();
  height_ = image_.height();
}

bool Texture2D::LoadImage(std::string_view bytes) {
  std::optional<Image> img = Image::Decode(bytes, name.empty() ? "texture" : name);
  if (!img) return false;
  image_ = std::move(*img);
  width_ = image_.width();
  height_ = image_.height();
  MarkChanged();
  return true;
}

std::shared_ptr<Texture2D> Texture2D::LoadFile(const std::string& path) {
  std::optional<Image> img = Image::LoadFile(path);
  if (!img) return nullptr;
  return std::make_shared<Texture2D>(std::move(*img), path);
}

std::shared_ptr<Texture2D> Texture2D::LoadContent(std::string_view path) {
  std::optional<std::string> bytes = Content::LoadText(path);
  if (!bytes) return nullptr;
  std::optional<Image> img = Image::Decode(*bytes, std::string(path));
  if (!img) return nullptr;
  return std::make_shared<Texture2D>(std::move(*img), std::string(path));
}

const std::shared_ptr<Texture2D>& Texture2D::white() {
  // The pointer is made on first use and not deleted, so code running during static destruction
  // can still reach it.
  static const auto* tex = new std::shared_ptr<Texture2D>(std::make_shared<Texture2D>(1, 1, Color::white()));
  return *tex;
}

RenderTexture::RenderTexture(int width, int height, int depthBits) : depth_(depthBits) {
  // One bad side replaces both, so 0x512 also becomes 1x1.
  if (width <= 0 || height <= 0) {
    Log::Error("RenderTexture: size " + std::to_string(width) + "x" + std::to_string(height) +
               " is not usable; using 1x1");
    width = height = 1;
  }
  width_ = width;
  height_ = height;
  wrap_ = TextureWrapMode::Clamp;
}

RenderTexture::~RenderTexture() = default;

bool RenderTexture::Create() {
  created_ = true;
  return true;
}

void RenderTexture::Release() {
  if (!created_) return;
  created_ = false;
  RenderSystem::backend().ReleaseTarget(*this);
}

Image RenderTexture::ReadPixels() const {
  if (!created_) return Image();
  return RenderSystem::backend().ReadTarget(*this);
}

}  // namespace eng
