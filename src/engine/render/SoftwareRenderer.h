#pragma once
// The headless drawing back end: the engine's own compositor into a frame held in memory. Pictures
// are kept premultiplied; upright copies at their own size blend row by row, everything else
// (scaled, rotated or mirrored quads, the skeletons' parts) is drawn by inverse-mapping each covered
// pixel with bilinear sampling. It gives real pixels for screenshots and end-to-end tests at a
// fraction of the cost of a general triangle rasteriser, and needs no display or SDL at all.
//
// Upright copies move opaque runs whole and skip clear ones (SoftwareTexture); a clear that the
// first picture covers with opaque pixels is never painted. Mapped rows leave groups of clear
// samples untouched, and an upright stretch of opaque rows of one colour each (a panel's gradient
// middle) samples once a row. Frames of a battle begin with the same
// calls (the map, the slots, the board): the frame as it stood after them is kept, and a frame that
// begins with the same calls, bit for bit, skips them and puts back only the tiles that the last
// frame drew on after them (DirtyTiles). A few small calls among them may change (a counter that
// pulses under a popup's dim): the frame still follows the kept one, and only the box covering their
// old and new places is drawn again, every kept call clipped to it, into the frame and the kept
// copy alike. The pixel arithmetic (Blend.h) has SSE2 forms and plain
// ones for other machines such as phones; all give the same bits, and tests hold them to it.
#include <cstdint>
#include <memory>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/DirtyTiles.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareTexture.h"

namespace engine {

class SoftwareRenderer : public Renderer {
public:
    SoftwareRenderer(int width, int height);

    Kind kind() const override { return Kind::Headless; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    TextureId CreateTexture(const Image32& image) override;
    TextureId CreateTexturePremultiplied(const uint32_t* argb, int width, int height, int stride) override;
    void DestroyTexture(TextureId texture) override;
    TextureId ReplaceTexture(TextureId texture, const Image32& image) override;
    void Clear(Color color) override;
    void DrawQuad(TextureId texture, const Rect& source, const Vec2 corners[4], Color tint) override;
    void FillRect(const Rect& screen, Color color) override;
    void SetClip(const Rect& screen) override;
    void Present() override {}
    bool ReadPixels(Image32& out) override;
    // The straight-alpha pixels of a texture, as a picture to make it again elsewhere; false for
    // a texture this renderer does not hold.
    bool ReadTexture(TextureId texture, Image32& out) const;
    // How many calls at the start of a frame the kept frame stands for (tests and measurements).
    size_t keptCalls() const { return keptCount_; }

private:
    // A call as the frame received it. Every field is four bytes wide, so two calls compare bit for
    // bit with no padding between the fields.
    struct Call {
        enum class Kind : uint32_t { Quad, Fill, Clip } kind;
        TextureId texture;
        Rect rect;  // a quad's source, a fill's or a clip's screen rectangle
        Vec2 corners[4];
        Color color;
        bool operator==(const Call& other) const;
    };
    struct Clip {
        int x0, y0, x1, y1;
        bool operator==(const Clip&) const = default;
        bool empty() const { return x0 >= x1 || y0 >= y1; }
    };

    // `texture` is about to go: the kept frame no longer stands for calls that draw it.
    void Forget(TextureId texture);
    // Takes a call into the frame: true when it must be drawn, false when the kept frame holds it.
    bool Take(const Call& call);
    // The pixels a call can touch under the clip in force.
    Clip Bounds(const Call& call) const;
    // True when `call`, in place of the last frame's `last`, is small enough for the frame to keep
    // following the last one: the box of what changed this frame grows to cover both.
    bool Absorbs(const Call& last, const Call& call);
    // Draws the kept calls again inside the box of the changed ones, into the frame and kept_.
    void Patch();
    // The clip in force narrowed to the box being drawn again.
    Clip Visible() const;
    void Draw(const Call& call);
    void DrawQuadNow(const Call& call);
    void FillRectNow(const Call& call);
    void SetClipNow(const Rect& screen);
    void CopyUpright(const SoftwareTexture& t, int sx, int sy, int dx, int dy, int w, int h, uint32_t tint);
    // `clearRing`: every texel of the source's outer ring is clear.
    void DrawMapped(const SoftwareTexture& t, const Rect& source, const Vec2 corners[4], uint32_t tint,
                    bool clearRing);
    // Paints the clear colour asked for, if nothing has covered the frame since.
    void PaintClear();
    // The frame as the calls taken so far leave it, drawing the skipped ones if the frame stops
    // following the kept one before its end.
    void DrawSkipped();
    // Keeps the frame as it stands, after the first `count` calls of this frame.
    void Keep(size_t count);
    // This frame first differs from the last one at call `index`.
    void Diverged(size_t index);
    void EndFrame();

    // Leaves new pixels as the allocator hands them over: a frame is painted its clear colour (or
    // covered whole) before it is read, so filling it at start-up would only cost the launch time.
    template <class T>
    struct Uninitialised : std::allocator<T> {
        template <class U>
        struct rebind {
            using other = Uninitialised<U>;
        };
        Uninitialised() = default;
        template <class U>
        Uninitialised(const Uninitialised<U>&) noexcept {}  // NOLINT
        template <class U>
        void construct(U* p) noexcept {
            ::new (static_cast<void*>(p)) U;
        }
        template <class U, class... Args>
        void construct(U* p, Args&&... args) {
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
        }
    };
    using Pixels = std::vector<uint32_t, Uninitialised<uint32_t>>;

    int width_, height_;
    Pixels frame_;  // premultiplied, 0xAARRGGBB
    uint32_t clearColor_ = 0xFF000000u;
    bool clearPending_ = false;
    Clip clip_{};
    std::unordered_map<TextureId, SoftwareTexture> textures_;
    TextureId nextId_ = 1;

    std::vector<Call> calls_, lastCalls_;  // this frame's and the last frame's
    Pixels kept_;                          // the frame after keptCount_ calls
    size_t keptCount_ = 0;
    uint32_t keptClear_ = 0;
    Clip keptClip_{};  // the clip the kept frame's calls began with
    Clip startClip_{};
    DirtyTiles dirty_;        // tiles that differ from kept_
    bool following_ = false;  // every call so far is the kept frame's
    bool matching_ = false;   // every call so far is the last frame's
    size_t divergence_ = 0, lastDivergence_ = 0;
    Clip changed_{};  // the box of this frame's calls that differ from the last frame's, and their old places
    Clip window_{};   // draws land only here: the whole frame, or the box being drawn again
};

}  // namespace engine
