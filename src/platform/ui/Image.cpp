/*
 * Draws a sprite or plain colour, whole or partly filled. Setting a sprite only stores its name;
 * the lookup waits until drawing or a texture query needs it, and its result is kept in mutable
 * fields. Draw shrinks the rect for the aspect ratio, then maps unit-square points both to the
 * screen and into the sprite's uv box, so a partial fill cuts the picture instead of squeezing it.
 */
#include "platform/ui/Image.h"

#include <cmath>
#include <numbers>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Texture.h"

namespace platform {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.f * kPi;

// Where a ray from the centre of the unit square at `angle` leaves it.
Vec2 Edge(float angle) {
    const Vec2 d(std::cos(angle), std::sin(angle));
    // Dividing by the larger component stretches the direction until it touches the border: angle
    // 0 gives (1, 0.5) and 45 degrees gives (1, 1).
    const float m = std::max(std::abs(d.x), std::abs(d.y));
    return Vec2(0.5f) + d * (0.5f / m);
}

void PushQuad(std::vector<Vec2>& out, Vec2 a, Vec2 b) {
    // The box from a to b as two counter-clockwise triangles.
    out.push_back(a);
    out.push_back({b.x, a.y});
    out.push_back(b);
    out.push_back(a);
    out.push_back(b);
    out.push_back({a.x, b.y});
}
}  // namespace

void Image::FillTriangles(FillMethod method, float amount, int origin, bool clockwise, std::vector<Vec2>& out) {
    amount = glm::clamp(amount, 0.f, 1.f);
    if (amount <= 0.f) return;
    switch (method) {
        case FillMethod::Horizontal:
            if (origin == 1)
                PushQuad(out, {1.f - amount, 0.f}, {1.f, 1.f});
            else
                PushQuad(out, {0.f, 0.f}, {amount, 1.f});
            return;
        case FillMethod::Vertical:
            if (origin == 1)
                PushQuad(out, {0.f, 1.f - amount}, {1.f, 1.f});
            else
                PushQuad(out, {0.f, 0.f}, {1.f, amount});
            return;
        case FillMethod::Radial360:
            break;
    }
    // A full circle is the whole square, so two triangles replace the fan.
    if (amount >= 1.f) {
        PushQuad(out, {0.f, 0.f}, {1.f, 1.f});
        return;
    }
    // Fan from the centre over the swept part of the border, through every
    // corner the sweep passes.
    static constexpr float kStart[4] = {-0.5f * kPi, 0.f, 0.5f * kPi, kPi};  // bottom, right, top, left
    // The double modulo keeps the index in 0 to 3 for negative origins too: -1 becomes 3, the left
    // side.
    const float start = kStart[((origin % 4) + 4) % 4];
    const float dir = clockwise ? -1.f : 1.f;
    const float sweep = amount * kTwoPi;
    // Room for the start, at most four corners and the end, as angles travelled from the start.
    float along[6];
    int n = 0;
    along[n++] = 0.f;
    // Corners lie at 45, 135, 225 and 315 degrees. From the bottom (-90), clockwise with amount
    // 0.5, they are 225, 135, 45 and 315 degrees along the sweep; those below 180 are kept, giving
    // 0, 45, 135, 180 and so three triangles.
    for (int k = 0; k < 4; ++k) {
        const float corner = 0.25f * kPi + 0.5f * kPi * float(k);
        float t = std::fmod(dir * (corner - start), kTwoPi);
        if (t < 0.f) t += kTwoPi;
        // Strict bounds leave out a corner that coincides with either end, which would add an
        // empty triangle.
        if (t > 0.f && t < sweep) {
            // Insertion sort, since the corners are not met in sweep order; the fan needs them
            // ascending.
            int i = n++;
            while (i > 1 && along[i - 1] > t) along[i] = along[i - 1], --i;
            along[i] = t;
        }
    }
    along[n++] = sweep;
    const Vec2 c(0.5f);
    for (int i = 0; i + 1 < n; ++i) {
        const Vec2 a = Edge(start + dir * along[i]);
        const Vec2 b = Edge(start + dir * along[i + 1]);
        out.push_back(c);
        // A clockwise sweep meets the border points in reverse, so they are swapped to keep the
        // triangles counter-clockwise like those of PushQuad.
        out.push_back(clockwise ? b : a);
        out.push_back(clockwise ? a : b);
    }
}

void Image::SetSprite(std::string name) {
    // SetTexture clears the name, so without the ownTexture_ test an empty name would look
    // unchanged and the old texture would stay.
    if (name == spriteName_ && !ownTexture_) return;
    spriteName_ = std::move(name);
    ownTexture_ = false;
    sprite_ = Sprite{};
    spriteResolved_ = spriteName_.empty();
}

void Image::SetTexture(std::shared_ptr<Texture> texture, const Vec4& uv) {
    spriteName_.clear();
    sprite_ = Sprite{std::move(texture), uv};
    ownTexture_ = true;
    spriteResolved_ = true;
}

const Sprite* Image::ResolveSprite() const {
    if (!spriteResolved_) {
        // Set before the lookup, so an unknown name is searched for and logged once, not on every
        // draw.
        spriteResolved_ = true;
        if (const Sprite* s = Sprites::Find(spriteName_))
            sprite_ = *s;
        else
            Log::Error("image '{}': no sprite named '{}'", gameObject().name(), spriteName_);
    }
    return sprite_.texture ? &sprite_ : nullptr;
}

const Texture* Image::texture() const {
    const Sprite* s = ResolveSprite();
    return s ? s->texture.get() : nullptr;
}

UIRect Image::DrawnRect(const UIRect& r) const {
    const Sprite* s = ResolveSprite();
    if (!preserveAspect_ || !s || r.width <= 0.f || r.height <= 0.f) return r;
    const float aspect = s->aspect();
    // A 200 x 100 rect with a square sprite has ratio 2 > 1, so the width becomes 100 and x moves
    // in by 50 to centre it.
    if (r.width / r.height > aspect) {
        const float w = r.height * aspect;
        return {r.x + 0.5f * (r.width - w), r.y, w, r.height};
    }
    const float h = r.width / aspect;
    return {r.x, r.y + 0.5f * (r.height - h), r.width, h};
}

void Image::Draw(const UIDrawContext& ctx) {
    const Color col = DrawColor(ctx.alpha);
    if (col.w <= 0.f || fillAmount_ <= 0.f) return;
    const Sprite* s = ResolveSprite();
    const Texture* tex = s ? s->texture.get() : nullptr;
    const Vec4 uv = s ? s->uv : Vec4(0.f, 0.f, 1.f, 1.f);
    const UIRect r = DrawnRect(ctx.rect);
    auto toScreen = [&](const Vec2& unit) { return ApplyPoint(ctx.toScreen, r.min() + unit * r.size()); };
    auto toUv = [&](const Vec2& unit) { return Vec2(uv.x + (uv.z - uv.x) * unit.x, uv.y + (uv.w - uv.y) * unit.y); };

    if (fillAmount_ >= 1.f) {
        static constexpr Vec2 kUnit[4] = {{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}};
        Vec2 corners[4], uvs[4];
        for (int i = 0; i < 4; ++i) corners[i] = toScreen(kUnit[i]), uvs[i] = toUv(kUnit[i]);
        Draw2D::Quad(corners, col, tex, tex ? uvs : nullptr);
        return;
    }
    // The member vector is cleared, not recreated, so its storage serves again on the next draw.
    scratch_.clear();
    FillTriangles(fillMethod_, fillAmount_, fillOrigin_, fillClockwise_, scratch_);
    for (size_t i = 0; i + 2 < scratch_.size(); i += 3) {
        // A triangle drawn as a quad whose last corner repeats.
        const Vec2 unit[4] = {scratch_[i], scratch_[i + 1], scratch_[i + 2], scratch_[i + 2]};
        Vec2 corners[4], uvs[4];
        for (int k = 0; k < 4; ++k) corners[k] = toScreen(unit[k]), uvs[k] = toUv(unit[k]);
        Draw2D::Quad(corners, col, tex, tex ? uvs : nullptr);
    }
}

void Image::Reflect(FieldVisitor& v) {
    Graphic::Reflect(v);
    std::string name = spriteName_;
    v.Field("sprite", name);
    // Goes through SetSprite so that the cached sprite is dropped along with the old name.
    if (v.reading() && name != spriteName_) SetSprite(std::move(name));
    v.Field("fillMethod", fillMethod_);
    v.Field("fillAmount", fillAmount_);
    v.Field("fillOrigin", fillOrigin_);
    v.Field("fillClockwise", fillClockwise_);
    v.Field("preserveAspect", preserveAspect_);
    SetFillAmount(fillAmount_);
}

}  // namespace platform

TARMAQ_REGISTER_COMPONENT(platform::Image);
