#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/render/NullRenderer.h"
#include "engine/render/PixelFormat.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SoftwareRenderer.h"

namespace engine {

TextureId Renderer::ReplaceTexture(TextureId texture, const Image32& image) {
    if (texture) DestroyTexture(texture);
    return image.width > 0 && image.height > 0 ? CreateTexture(image) : 0;
}

TextureId Renderer::CreateTexturePremultiplied(const uint32_t* argb, int width, int height, int stride) {
    Image32 image{width, height,
                  std::vector<uint8_t>(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0) * 4)};
    for (int y = 0; y < height; ++y)
        UnpremultiplyArgb(argb + static_cast<std::ptrdiff_t>(y) * stride,
                          image.rgba.data() + static_cast<size_t>(y) * width * 4, static_cast<size_t>(width));
    return CreateTexture(image);
}

bool Renderer::SavePng(const std::filesystem::path& path, std::string& error) {
    Image32 frame;
    if (!ReadPixels(frame)) {
        error = path.string() + ": this renderer draws no pixels (a screenshot needs a window or --headless)";
        return false;
    }
    return WritePng(path, frame, error);
}

std::unique_ptr<Renderer> Renderer::CreateWindow(const std::string& title, int width, int height,
                                                 std::string& error) {
    return SdlRenderer::Open(title, width, height, error);
}

std::unique_ptr<Renderer> Renderer::CreateHeadless(int width, int height, std::string&) {
    return std::make_unique<SoftwareRenderer>(width, height);
}

std::unique_ptr<Renderer> Renderer::CreateNone(int width, int height) {
    return std::make_unique<NullRenderer>(width, height);
}

}  // namespace engine
