/*
 * Reads sprite atlases from JSON and answers look-ups by sprite name. Load fetches the text, Parse
 * turns it into a document, and AtlasReader checks it and builds the sprites, which the
 * SpriteAtlas constructor then indexes. Reading is strict: an unknown key, a repeated name or a
 * bad value stops the whole atlas with an AssetFormatException. The small readers raise
 * JsonException with only the local problem, and the callers above them add the layer, sprite and
 * atlas it belongs to. SpriteVariants sits on top and swaps a sprite for its suffixed twin.
 */
#include "engine/assets/SpriteAtlas.h"

#include "engine/assets/AssetFields.h"
#include "engine/core/Files.h"
#include "engine/text/Json.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <utility>

namespace engine
{
namespace
{
// The keys of both sprite kinds together. A new sprite key has to be listed here or ReadSprite
// refuses it, and also below if image sprites may not have it.
constexpr std::array kKnownKeys = {"name",       "shape",        "size",         "pivot",  "fill",
                                   "outline",    "outlineWidth", "cornerRadius", "layers", "label",
                                   "labelColor", "file",         "rect"};
constexpr std::array kShapeOnlyKeys = {"shape",        "size",   "fill",  "outline",   "outlineWidth",
                                       "cornerRadius", "layers", "label", "labelColor"};
constexpr std::array<std::string_view, 9> kLayerKeys = {
    "shape", "box", "points", "fill", "outline", "outlineWidth", "cornerRadius", "width", "starPoints"};

// Decides whether a layer is placed by 'box' or by 'points'. A star counts as a box shape, because
// its tips are worked out from its box and not authored.
bool IsBoxShape(SpriteShape shape)
{
    return shape != SpriteShape::Polygon && shape != SpriteShape::Line;
}

// Demands exactly two numbers, so a 3D point or a text is refused instead of being cut short or
// converted.
Vector2 ReadPoint(const JsonValue& value)
{
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
    {
        throw JsonException("a point should be [x, y]");
    }
    return {value[0].get<float>(), value[1].get<float>()};
}

// The fill, outline and corners a sprite and each of its layers share; corners default to a fifth of
// the shorter side of the box.
template <class Drawn> void ReadLook(const JsonValue& entry, const Vector2& box, Drawn& drawn)
{
    ReadColorField(entry, "fill", drawn.Fill);
    ReadColorField(entry, "outline", drawn.Outline);
    ReadMember(entry, "outlineWidth", drawn.OutlineWidth);
    if (drawn.OutlineWidth < 0.0f)
    {
        throw JsonException("'outlineWidth' should not be negative");
    }
    // Written before the read so that it stands when the key is absent: a box of 100 by 40 gives
    // 40 / 5 = 8 pixels.
    drawn.CornerRadius = std::min(box.x, box.y) / 5.0f;
    ReadMember(entry, "cornerRadius", drawn.CornerRadius);
    if (drawn.CornerRadius < 0.0f)
    {
        throw JsonException("'cornerRadius' should not be negative");
    }
}

// Reads the shape first, since it decides which other keys are required and which are refused.
// CheckKnownFields only catches keys that no layer has; the tests below catch those that belong to
// another shape.
SpriteLayer ReadLayer(const JsonValue& entry)
{
    CheckKnownFields(entry, std::span<const std::string_view>(kLayerKeys), "a layer");
    // ReadNamedField passes over an absent member without complaint, so without this test the
    // layer would silently become a Rect.
    if (!entry.contains("shape"))
    {
        throw JsonException("a layer needs a 'shape'");
    }
    SpriteLayer layer;
    ReadNamedField(entry, "shape", layer.Shape,
                   {{"rect", SpriteShape::Rect},
                    {"roundrect", SpriteShape::RoundRect},
                    {"circle", SpriteShape::Circle},
                    {"ellipse", SpriteShape::Ellipse},
                    {"capsule", SpriteShape::Capsule},
                    {"person", SpriteShape::Person},
                    {"polygon", SpriteShape::Polygon},
                    {"line", SpriteShape::Line},
                    {"star", SpriteShape::Star}});
    if (IsBoxShape(layer.Shape))
    {
        if (entry.contains("points"))
        {
            throw JsonException("a layer with a 'box' takes no 'points'");
        }
        std::vector<float> box;
        ReadMember(entry, "box", box);
        // The list starts empty, so a layer without a 'box' fails on the count. The count is
        // tested first because the later tests index into the list.
        if (box.size() != 4 || !(box[2] > 0.0f) || !(box[3] > 0.0f))
        {
            throw JsonException("this layer needs a 'box' [x, y, width, height] with a positive size");
        }
        layer.BoxPosition = {box[0], box[1]};
        layer.BoxSize = {box[2], box[3]};
    }
    else
    {
        if (entry.contains("box"))
        {
            throw JsonException("a polygon or line layer takes 'points', not a 'box'");
        }
        const auto points = entry.find("points");
        if (points != entry.end() && points->is_array())
        {
            for (const JsonValue& point : *points)
            {
                layer.Points.push_back(ReadPoint(point));
            }
        }
        // A stroke needs two ends, a polygon at least three corners.
        const size_t least = layer.Shape == SpriteShape::Line ? 2 : 3;
        if (points == entry.end() || !points->is_array() || layer.Points.size() < least)
        {
            throw JsonException("this layer needs 'points' with at least " + std::to_string(least) +
                                " [x, y]");
        }
    }
    // Has to follow the box, whose size gives the default corner radius.
    ReadLook(entry, layer.BoxSize, layer);
    if (layer.Shape == SpriteShape::Line)
    {
        ReadMember(entry, "width", layer.LineWidth);
        if (!(layer.LineWidth > 0.0f))
        {
            throw JsonException("a line layer needs a positive 'width'");
        }
    }
    else if (entry.contains("width"))
    {
        throw JsonException("only a line layer takes a 'width'");
    }
    if (layer.Shape == SpriteShape::Star)
    {
        ReadMember(entry, "starPoints", layer.StarPoints);
        if (layer.StarPoints < 3)
        {
            throw JsonException("'starPoints' should be at least 3");
        }
    }
    else if (entry.contains("starPoints"))
    {
        throw JsonException("only a star layer takes 'starPoints'");
    }
    return layer;
}

// Ignores case, so "Logo.PNG" passes. The length test comes first because size() - 4 would wrap
// round for a shorter path and make substr throw.
bool EndsWithPng(const std::string& path)
{
    if (path.size() < 4)
    {
        return false;
    }
    std::string tail = path.substr(path.size() - 4);
    // Taking the character as unsigned char matters: std::tolower is undefined for negative
    // values, which bytes of non-ASCII text can have as plain char.
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return tail == ".png";
}

// Builds one atlas from a parsed document. It holds the source name by reference, so that string
// must outlive the reader; Parse uses the reader as a temporary within one expression.
class AtlasReader
{
public:
    explicit AtlasReader(const std::string& source) : m_Source(source) {}

    SpriteAtlas Read(const JsonValue& document)
    {
        if (!document.is_object())
        {
            Fail("the atlas should be a JSON object");
        }
        for (const auto& [key, value] : document.items())
        {
            (void)value;
            if (key != "name" && key != "sprites")
            {
                Fail("unknown key '" + key + "'");
            }
        }
        const auto name = document.find("name");
        if (name == document.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
        {
            Fail("the atlas needs a non-empty text 'name'");
        }
        // Must be set before the loop, as ReadSprite copies it into every sprite.
        m_AtlasName = name->get<std::string>();
        const auto sprites = document.find("sprites");
        if (sprites == document.end() || !sprites->is_array())
        {
            Fail("the atlas needs an array 'sprites'");
        }
        std::vector<Sprite> read;
        std::set<std::string, std::less<>> names;
        for (size_t i = 0; i < sprites->size(); ++i)
        {
            Sprite sprite = ReadSprite((*sprites)[i], i);
            // The names are checked here because the constructor would quietly index only the
            // first of two equal ones.
            if (!names.insert(sprite.Name).second)
            {
                Fail("sprite " + std::to_string(i) + ": the name '" + sprite.Name + "' is used twice");
            }
            read.push_back(std::move(sprite));
        }
        return SpriteAtlas(m_AtlasName, std::move(read));
    }

private:
    // Reads one entry and is where a JsonException from the field readers becomes an
    // AssetFormatException. The name is read first so that later messages can show it beside the
    // index.
    Sprite ReadSprite(const JsonValue& entry, size_t index)
    {
        std::string where = "sprite " + std::to_string(index);
        if (!entry.is_object())
        {
            Fail(where + " should be a JSON object");
        }
        for (const auto& [key, value] : entry.items())
        {
            (void)value;
            if (std::find(kKnownKeys.begin(), kKnownKeys.end(), key) == kKnownKeys.end())
            {
                Fail(where + ": unknown key '" + key + "'");
            }
        }
        Sprite sprite;
        sprite.AtlasName = m_AtlasName;
        try
        {
            const auto name = entry.find("name");
            if (name == entry.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
            {
                throw JsonException("a sprite needs a non-empty text 'name'");
            }
            sprite.Name = name->get<std::string>();
            where += " '" + sprite.Name + "'";
            ReadVector2Field(entry, "pivot", sprite.Pivot);
            // The mere presence of 'file' makes it an image sprite; each branch then refuses the
            // keys of the other kind.
            if (entry.contains("file"))
            {
                ReadImageRegion(entry, sprite);
            }
            else
            {
                ReadShape(entry, sprite);
            }
        }
        catch (const JsonException& e)
        {
            // With the layer prefix from ReadShape a message builds up as "sprite 2 'Coin': layer
            // 0: a layer needs a 'shape'", and Fail puts the atlas in front.
            Fail(where + ": " + e.what());
        }
        return sprite;
    }

    // Takes the sprite's size from its region, which is why an authored 'size' is among the
    // refused keys.
    static void ReadImageRegion(const JsonValue& entry, Sprite& sprite)
    {
        for (const char* key : kShapeOnlyKeys)
        {
            if (entry.contains(key))
            {
                throw JsonException("an image sprite takes no '" + std::string(key) + "'");
            }
        }
        sprite.Source = Sprite::Kind::ImageRegion;
        ReadMember(entry, "file", sprite.File);
        if (!IsSafeAssetPath(sprite.File) || !EndsWithPng(sprite.File))
        {
            throw JsonException("'file' should be a .png path inside the Assets folder but is '" +
                                sprite.File + "'");
        }
        std::vector<int32_t> rect;
        ReadMember(entry, "rect", rect);
        if (rect.size() != 4 || rect[0] < 0 || rect[1] < 0 || rect[2] <= 0 || rect[3] <= 0)
        {
            throw JsonException(
                "'rect' should be [x, y, width, height] with x, y from 0 and a positive size");
        }
        // For example [64, 0, 32, 48] gives a region starting at x 64 and a sprite size of 32 by
        // 48.
        sprite.Region = PixelRect{rect[0], rect[1], rect[2], rect[3]};
        sprite.Size = Vector2(static_cast<float>(rect[2]), static_cast<float>(rect[3]));
    }

    static void ReadShape(const JsonValue& entry, Sprite& sprite)
    {
        if (entry.contains("rect"))
        {
            throw JsonException("'rect' belongs to image sprites, which need a 'file'");
        }
        if (!entry.contains("shape") || !entry.contains("size"))
        {
            throw JsonException("a procedural sprite needs a 'shape' and a 'size'");
        }
        sprite.Source = Sprite::Kind::Procedural;
        // Polygon, line and star are left out on purpose: they are for layers only, so here they
        // are refused with the list of allowed names.
        ReadNamedField(entry, "shape", sprite.Shape,
                       {{"rect", SpriteShape::Rect},
                        {"roundrect", SpriteShape::RoundRect},
                        {"circle", SpriteShape::Circle},
                        {"ellipse", SpriteShape::Ellipse},
                        {"capsule", SpriteShape::Capsule},
                        {"person", SpriteShape::Person}});
        ReadVector2Field(entry, "size", sprite.Size);
        if (!(sprite.Size.x > 0.0f) || !(sprite.Size.y > 0.0f))
        {
            throw JsonException("'size' should be a positive width and height");
        }
        // Needs the size already read, as the default corner radius comes from it.
        ReadLook(entry, sprite.Size, sprite);
        const auto layers = entry.find("layers");
        if (layers != entry.end())
        {
            if (!layers->is_array())
            {
                throw JsonException("'layers' should be an array");
            }
            for (size_t i = 0; i < layers->size(); ++i)
            {
                try
                {
                    sprite.Layers.push_back(ReadLayer((*layers)[i]));
                }
                catch (const JsonException& e)
                {
                    // Thrown again as JsonException, not through Fail, so that ReadSprite can
                    // still add the sprite's name.
                    throw JsonException("layer " + std::to_string(i) + ": " + e.what());
                }
            }
        }
        ReadMember(entry, "label", sprite.Label);
        ReadColorField(entry, "labelColor", sprite.LabelColor);
    }

    // Ends each message with exactly one full stop, since some texts passed on, such as those of
    // ReadNamedField, already have theirs.
    [[noreturn]] void Fail(const std::string& what) const
    {
        const bool stop = !what.empty() && what.back() == '.';
        throw AssetFormatException("Sprite atlas '" + m_Source + "': " + what + (stop ? "" : "."));
    }

    const std::string& m_Source;
    std::string m_AtlasName;
};
} // namespace

// The index holds positions in m_Sprites, not pointers, so it stays right when the atlas is copied
// or moved. The order of m_Sprites must not change afterwards.
SpriteAtlas::SpriteAtlas(std::string name, std::vector<Sprite> sprites)
    : m_Name(std::move(name)), m_Sprites(std::move(sprites))
{
    // The first of two sprites of one name wins; Parse never lets that happen.
    for (size_t i = 0; i < m_Sprites.size(); ++i)
    {
        m_Index.emplace(m_Sprites[i].Name, i);
    }
}

// Gives callers one exception type for both broken JSON and a wrong atlas layout; sourceName
// serves only for the messages.
SpriteAtlas SpriteAtlas::Parse(std::string_view jsonText, const std::string& sourceName)
{
    JsonValue document;
    try
    {
        document = ParseJson(jsonText);
    }
    catch (const JsonException& e)
    {
        throw AssetFormatException("Can not parse sprite atlas '" + sourceName + "': " + e.what());
    }
    return AtlasReader(sourceName).Read(document);
}

SpriteAtlas SpriteAtlas::Load(const std::filesystem::path& path)
{
    const std::optional<std::string> text = ReadFileText(path);
    if (!text)
    {
        throw AssetFormatException("Can not read sprite atlas file '" + path.string() + "'.");
    }
    return Parse(*text, path.string());
}

// The result points into the atlas and lives no longer than it does; ShareSprite is the way to
// hold a sprite beyond that.
const Sprite* SpriteAtlas::GetSprite(std::string_view spriteName) const
{
    const auto it = m_Index.find(spriteName);
    return it == m_Index.end() ? nullptr : &m_Sprites[it->second];
}

std::shared_ptr<const Sprite> SpriteAtlas::ShareSprite(const std::shared_ptr<const SpriteAtlas>& atlas,
                                                       std::string_view spriteName)
{
    if (atlas == nullptr)
    {
        return nullptr;
    }
    const Sprite* sprite = atlas->GetSprite(spriteName);
    // Shares ownership of the atlas while pointing at the sprite: nothing is copied, and holding a
    // single sprite keeps the whole atlas alive.
    return sprite != nullptr ? std::shared_ptr<const Sprite>(atlas, sprite) : nullptr;
}

namespace
{
// One suffix for the whole program, empty until SetSuffix is called.
std::string& CurrentSuffix()
{
    static std::string suffix;
    return suffix;
}
} // namespace

// Refers to the live string, so a reference kept by the caller shows later changes made by
// SetSuffix.
const std::string& SpriteVariants::Suffix()
{
    return CurrentSuffix();
}

void SpriteVariants::SetSuffix(std::string suffix)
{
    CurrentSuffix() = std::move(suffix);
}

// With the suffix "_T", "Play" gives "Play_T" if this atlas has it and otherwise stays "Play". A
// name already ending in the suffix is kept, so picking twice does not look for "Play_T_T".
const Sprite* SpriteVariants::Pick(const SpriteAtlas& atlas, const Sprite& sprite)
{
    const std::string& suffix = CurrentSuffix();
    if (suffix.empty() || sprite.Name.ends_with(suffix))
    {
        return &sprite;
    }
    const Sprite* twin = atlas.GetSprite(sprite.Name + suffix);
    return twin != nullptr ? twin : &sprite;
}

} // namespace engine
