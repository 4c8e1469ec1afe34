/*
 * Plays a tween described by template fields on the component's own object. Deserialize stores the
 * settings, and EnsureTween turns them into a live tween when Awake or a DO call first needs one,
 * choosing the target component by type. That tween is kept after it finishes so it can be
 * replayed, and is thrown away when its values change, so the next call builds a new one. On
 * completion it restarts the tweens named in its chain and then runs the action set by code.
 */
#include "engine/tween/TweenAnimation.h"

#include "engine/assets/AssetFields.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenValues.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <utility>

namespace engine
{
namespace
{
// Deserialize checks the template against this list, so a field added there must be added here
// too, with the count.
constexpr std::array<std::string_view, 14> KnownFields{
    "id",   "type",  "to",       "from",     "relative",        "duration",          "delay",
    "ease", "loops", "loopType", "autoPlay", "ignoreTimeScale", "onCompleteRestart", "onCompleteTarget"};

// Callers name T explicitly, because it cannot be deduced from a lambda passed as a std::function.
template <class T>
std::unique_ptr<detail::TweenValue> MakeValue(std::function<T()> get, std::function<void(const T&)> set, T to,
                                              std::optional<T> from)
{
    return std::make_unique<detail::ValueTween<T>>(std::move(get), std::move(set), to, from);
}

// An empty result means no fixed start, so the tween reads its start from the target when it first
// moves.
template <class T> std::optional<T> FromIf(bool has, const T& value)
{
    return has ? std::optional<T>(value) : std::nullopt;
}

// The alpha and the colour of anything with color() / SetColor() (the world renderers).
template <class R>
std::unique_ptr<detail::TweenValue> AlphaValue(R* target, float to, std::optional<float> from)
{
    // The colour is read again at each write and only its alpha replaced, so a change of red,
    // green or blue made meanwhile by other code survives the fade.
    return MakeValue<float>([target] { return target->color().a; },
                            [target](const float& a)
                            {
                                Color c = target->color();
                                c.a = a;
                                target->SetColor(c);
                            },
                            to, from);
}

template <class R>
std::unique_ptr<detail::TweenValue> ColorValue(R* target, const Color& to, std::optional<Color> from)
{
    return MakeValue<Color>([target] { return target->color(); },
                            [target](const Color& c) { target->SetColor(c); }, to, from);
}

// Used for the warnings. The words match the type names Deserialize accepts, so both lists need
// the same additions.
std::string_view TypeName(TweenAnimationType type)
{
    switch (type)
    {
    case TweenAnimationType::Move:
        return "Move";
    case TweenAnimationType::Scale:
        return "Scale";
    case TweenAnimationType::Rotate:
        return "Rotate";
    case TweenAnimationType::Fade:
        return "Fade";
    case TweenAnimationType::Color:
        return "Color";
    case TweenAnimationType::Fill:
        return "Fill";
    case TweenAnimationType::Text:
        return "Text";
    }
    return "Move";
}
} // namespace

// With several tweens of the same id the first one in the search order wins; use FindAll to reach
// the others. Returns null when none matches.
TweenAnimation* TweenAnimation::Find(SceneObject& object, std::string_view id)
{
    for (TweenAnimation* tween : object.GetComponentsInChildren<TweenAnimation>(true))
    {
        if (tween->m_Id == id)
        {
            return tween;
        }
    }
    return nullptr;
}

std::vector<TweenAnimation*> TweenAnimation::FindAll(SceneObject& object, std::string_view id)
{
    std::vector<TweenAnimation*> out;
    for (TweenAnimation* tween : object.GetComponentsInChildren<TweenAnimation>(true))
    {
        if (tween->m_Id == id)
        {
            out.push_back(tween);
        }
    }
    return out;
}

// The order matters: the id is read first so that later errors can name the tween, and the type
// before the values, because it decides how "to" and "from" are read. A missing type, a missing or
// null "to" and an unknown ease throw a JsonException.
void TweenAnimation::Deserialize(const JsonValue& fields, TemplateReferences& refs)
{
    CheckKnownFields(fields, KnownFields, "TweenAnimation");
    ReadMember(fields, "id", m_Id);
    if (!fields.contains("type"))
    {
        throw JsonException("TweenAnimation needs a 'type'.");
    }
    ReadNamedField(fields, "type", m_Type,
                   {{"Move", TweenAnimationType::Move},
                    {"Scale", TweenAnimationType::Scale},
                    {"Rotate", TweenAnimationType::Rotate},
                    {"Fade", TweenAnimationType::Fade},
                    {"Color", TweenAnimationType::Color},
                    {"Fill", TweenAnimationType::Fill},
                    {"Text", TweenAnimationType::Text}});
    if (!fields.contains("to") || fields["to"].is_null())
    {
        throw JsonException("TweenAnimation '" + m_Id + "' needs a 'to' value.");
    }

    // Fills just the member of Value that belongs to the type and leaves the others alone;
    // EnsureTween later picks the same member by the same type.
    const auto readValue = [this, &fields](std::string_view key, Value& out)
    {
        const JsonValue& v = fields[std::string(key)];
        switch (m_Type)
        {
        case TweenAnimationType::Move:
            ReadVector3Field(fields, key, out.Vector);
            break;
        case TweenAnimationType::Scale:
            // A single number scales evenly: 1.5 becomes (1.5, 1.5, 1.5).
            if (v.is_number())
            {
                const float s = v.get<float>();
                out.Vector = {s, s, s};
            }
            else
            {
                // Set to one before the read, so an axis the read leaves untouched keeps its
                // normal size.
                out.Vector = Vector3::One();
                ReadVector3Field(fields, key, out.Vector);
            }
            break;
        case TweenAnimationType::Rotate:
        case TweenAnimationType::Fade:
        case TweenAnimationType::Fill:
            ReadValue(v, out.Number, key);
            break;
        case TweenAnimationType::Color:
            ReadColorField(fields, key, out.Colour);
            break;
        case TweenAnimationType::Text:
            ReadValue(v, out.Chars, key);
            break;
        }
    };
    readValue("to", m_To);
    // A null "from" counts as not given, the same as leaving the field out.
    m_HasFrom = fields.contains("from") && !fields["from"].is_null();
    if (m_HasFrom)
    {
        readValue("from", m_From);
    }

    ReadMember(fields, "relative", m_Relative);
    ReadMember(fields, "duration", m_Duration);
    ReadMember(fields, "delay", m_Delay);
    // Without an ease, or with null, the current m_Ease stays.
    if (fields.contains("ease") && !fields["ease"].is_null())
    {
        std::string name;
        ReadMember(fields, "ease", name);
        const std::optional<Ease> ease = ParseEase(name);
        if (!ease)
        {
            throw JsonException("TweenAnimation '" + m_Id + "' has the unknown ease '" + name + "'.");
        }
        m_Ease = *ease;
    }
    ReadMember(fields, "loops", m_Loops);
    // These names repeat the table behind ParseLoopType, so a new loop type has to be added in
    // both places.
    ReadNamedField(
        fields, "loopType", m_LoopType,
        {{"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}, {"Incremental", LoopType::Incremental}});
    ReadMember(fields, "autoPlay", m_AutoPlay);
    ReadMember(fields, "ignoreTimeScale", m_IgnoreTimeScale);

    // Cleared first, so reading the fields again does not add to the old chain. The field may be
    // one id or a list of them.
    m_ChainIds.clear();
    if (fields.contains("onCompleteRestart") && !fields["onCompleteRestart"].is_null())
    {
        const JsonValue& chain = fields["onCompleteRestart"];
        if (chain.is_string())
        {
            m_ChainIds.push_back(chain.get<std::string>());
        }
        else
        {
            ReadValue(chain, m_ChainIds, "onCompleteRestart");
        }
    }
    // The target path is read only when there is a chain to run. While m_ChainTarget is null,
    // Completed searches from this component's own object.
    if (!m_ChainIds.empty())
    {
        std::string path;
        ReadMember(fields, "onCompleteTarget", path);
        refs.BindPath(std::move(path), "onCompleteTarget", m_ChainTarget);
    }
}

void TweenAnimation::Awake()
{
    // Code may have played it before the object first woke up; that stands.
    const bool madeEarlier = m_Tween.IsActive();
    // madeEarlier has to be taken before this call, since EnsureTween itself leaves an active
    // tween behind.
    if (!EnsureTween() || madeEarlier)
    {
        return;
    }
    if (m_AutoPlay)
    {
        m_Tween.Restart();
    }
    else if (m_HasFrom)
    {
        // A tween that waits for code but has a fixed start shows that start at once, rather than
        // jumping to it when it is played.
        m_Tween.Rewind();
    }
}

// The tween's callbacks hold this component's address, so it must not outlive the component. Kill
// without completing writes no end value and does not start the chain.
void TweenAnimation::OnDestroy()
{
    m_Tween.Kill();
    m_Tween = {};
}

// Returns true when m_Tween can be used, building it if needed. An active tween is returned as it
// stands, finished or not, so changes to the settings take effect only after ValuesChanged or
// DOKill has dropped it.
bool TweenAnimation::EnsureTween()
{
    if (m_Tween.IsActive())
    {
        return true;
    }
    SceneObject* object = GetSceneObject();
    if (object == nullptr || object->IsDestroyed())
    {
        return false;
    }

    std::unique_ptr<detail::TweenValue> value;
    // The component that is written to. It goes to the manager along with the value, so that the
    // tween is dropped if that component's object is destroyed.
    const Component* target = nullptr;
    Transform* transform = GetTransform();
    switch (m_Type)
    {
    case TweenAnimationType::Move:
        value = MakeValue<Vector3>([transform] { return transform->localPosition(); },
                                   [transform](const Vector3& v) { transform->SetLocalPosition(v); },
                                   m_To.Vector, FromIf(m_HasFrom, m_From.Vector));
        target = transform;
        break;
    case TweenAnimationType::Scale:
        value = MakeValue<Vector3>([transform] { return transform->localScale(); },
                                   [transform](const Vector3& v) { transform->SetLocalScale(v); },
                                   m_To.Vector, FromIf(m_HasFrom, m_From.Vector));
        target = transform;
        break;
    case TweenAnimationType::Rotate:
        // Turns about z alone; x and y are read back and kept at each write. The angle is treated
        // as a plain number, so a turn from 350 to 10 passes through 180 halfway instead of
        // crossing 360.
        value = MakeValue<float>([transform] { return transform->localEulerAngles().z; },
                                 [transform](const float& z)
                                 {
                                     Vector3 angles = transform->localEulerAngles();
                                     angles.z = z;
                                     transform->SetLocalEulerAngles(angles);
                                 },
                                 m_To.Number, FromIf(m_HasFrom, m_From.Number));
        target = transform;
        break;
    case TweenAnimationType::Fade:
        // The first component found wins: a CanvasGroup is preferred to the object's own Graphic,
        // and the world renderers come last. An object with both a CanvasGroup and a Graphic
        // therefore fades through the group, and the graphic's own alpha stays as it is.
        if (CanvasGroup* group = object->GetComponent<CanvasGroup>())
        {
            value = MakeValue<float>([group] { return group->alpha(); },
                                     [group](const float& a) { group->SetAlpha(a); }, m_To.Number,
                                     FromIf(m_HasFrom, m_From.Number));
            target = group;
        }
        else if (Graphic* graphic = object->GetComponent<Graphic>())
        {
            value = MakeValue<float>([graphic] { return graphic->color().a; },
                                     [graphic](const float& a)
                                     {
                                         Color c = graphic->color();
                                         c.a = a;
                                         graphic->SetColor(c);
                                     },
                                     m_To.Number, FromIf(m_HasFrom, m_From.Number));
            target = graphic;
        }
        else if (SpriteRenderer* sprite = object->GetComponent<SpriteRenderer>())
        {
            value = AlphaValue(sprite, m_To.Number, FromIf(m_HasFrom, m_From.Number));
            target = sprite;
        }
        else if (TextMesh* mesh = object->GetComponent<TextMesh>())
        {
            value = AlphaValue(mesh, m_To.Number, FromIf(m_HasFrom, m_From.Number));
            target = mesh;
        }
        break;
    case TweenAnimationType::Color:
        // The same order as for Fade, without the CanvasGroup, which is used here for its alpha
        // alone.
        if (Graphic* graphic = object->GetComponent<Graphic>())
        {
            value = MakeValue<Color>([graphic] { return graphic->color(); },
                                     [graphic](const Color& c) { graphic->SetColor(c); }, m_To.Colour,
                                     FromIf(m_HasFrom, m_From.Colour));
            target = graphic;
        }
        else if (SpriteRenderer* sprite = object->GetComponent<SpriteRenderer>())
        {
            value = ColorValue(sprite, m_To.Colour, FromIf(m_HasFrom, m_From.Colour));
            target = sprite;
        }
        else if (TextMesh* mesh = object->GetComponent<TextMesh>())
        {
            value = ColorValue(mesh, m_To.Colour, FromIf(m_HasFrom, m_From.Colour));
            target = mesh;
        }
        break;
    case TweenAnimationType::Fill:
        if (Image* image = object->GetComponent<Image>())
        {
            value = MakeValue<float>([image] { return image->fillAmount(); },
                                     [image](const float& f) { image->SetFillAmount(f); }, m_To.Number,
                                     FromIf(m_HasFrom, m_From.Number));
            target = image;
        }
        break;
    case TweenAnimationType::Text:
        // Text has its own value class in place of ValueTween, but follows the same rule for the
        // start: fixed when "from" was given, otherwise read from the target.
        if (Text* text = object->GetComponent<Text>())
        {
            value = std::make_unique<detail::TypedTextTween>(
                [text] { return text->text(); }, [text](const std::string& s) { text->SetText(s); },
                m_To.Chars, m_HasFrom ? std::optional<std::string>(m_From.Chars) : std::nullopt);
            target = text;
        }
        break;
    }
    if (!value)
    {
        // Each DO call that needs a tween tries again, so without this flag the same warning would
        // fill the log.
        if (!m_WarnedNoTarget)
        {
            m_WarnedNoTarget = true;
            Log::Write(LogLevel::Warning, "The tween '" + m_Id + "' (" + std::string(TypeName(m_Type)) +
                                              ") finds nothing to change on '" + object->name() + "'.");
        }
        return false;
    }

    m_Tween = TweenManager::Instance().Create(std::move(value), m_Duration, target);
    // Set before a Restart or Rewind can trigger Startup, which uses the relative flag.
    // SetAutoKill(false) matters for replays: a killed tween would be rebuilt on the next
    // DORestart and, without a fixed start, would take the place where the last run ended as its
    // new start.
    m_Tween.SetEase(m_Ease)
        .SetLoops(m_Loops, m_LoopType)
        .SetDelay(m_Delay)
        .SetUpdate(m_IgnoreTimeScale)
        .SetRelative(m_Relative)
        .SetAutoKill(false)
        .OnComplete([this] { Completed(); })
        .OnUpdate(
            [this]
            {
                // Looked up at each step, so an action set or cleared later applies without
                // rebuilding the tween.
                if (m_OnUpdate)
                {
                    const std::function<void()> action = m_OnUpdate;
                    action();
                }
            });
    // Made but not started: it waits for DORestart or DOPlay.
    m_Tween.Pause();
    return m_Tween.IsActive();
}

// Runs as the tween's OnComplete, when it is already marked complete. The chain goes first, so the
// action set by code finds the chained tweens restarted and can still pause or change them.
void TweenAnimation::Completed()
{
    if (!m_ChainIds.empty())
    {
        SceneObject* root = m_ChainTarget != nullptr ? m_ChainTarget : GetSceneObject();
        for (const std::string& id : m_ChainIds)
        {
            // Tweens that share an id are all restarted. If the search finds this tween itself, it
            // simply starts over, because DORestart only resets it and the movement waits for a
            // later frame.
            for (TweenAnimation* next : FindAll(*root, id))
            {
                next->DORestart();
            }
        }
    }
    if (m_OnComplete)
    {
        // A copy: the action may set another one.
        const std::function<void()> action = m_OnComplete;
        action();
    }
}

bool TweenAnimation::TakesVector() const
{
    return m_Type == TweenAnimationType::Move || m_Type == TweenAnimationType::Scale;
}

// The live tween holds copies of the old values, so it is dropped and EnsureTween builds another
// from the new ones. The target stays where the old tween left it, and nothing plays until the
// next DORestart or DOPlay.
void TweenAnimation::ValuesChanged()
{
    if (!m_Tween.IsActive())
    {
        return;
    }
    // Killed without callbacks: a change of values is not a completion.
    m_Tween.OnComplete({});
    m_Tween.Kill();
    m_Tween = {};
}

// Accepted for Move and Scale. For the other types it logs a warning and leaves both the stored
// values and the running tween untouched.
void TweenAnimation::SetFrom(const Vector3& value)
{
    if (!TakesVector())
    {
        Log::Write(LogLevel::Warning, "The tween '" + m_Id + "' (" + std::string(TypeName(m_Type)) +
                                          ") takes a number, not a vector.");
        return;
    }
    m_From.Vector = value;
    m_HasFrom = true;
    ValuesChanged();
}

void TweenAnimation::SetFrom(float value)
{
    // Leaves Rotate, Fade and Fill. Scale is refused here although a template may give it as one
    // number; code passes a vector with three equal axes.
    if (TakesVector() || m_Type == TweenAnimationType::Color || m_Type == TweenAnimationType::Text)
    {
        Log::Write(LogLevel::Warning, "The tween '" + m_Id + "' (" + std::string(TypeName(m_Type)) +
                                          ") does not take a number.");
        return;
    }
    m_From.Number = value;
    m_HasFrom = true;
    ValuesChanged();
}

void TweenAnimation::SetTo(const Vector3& value)
{
    if (!TakesVector())
    {
        Log::Write(LogLevel::Warning, "The tween '" + m_Id + "' (" + std::string(TypeName(m_Type)) +
                                          ") takes a number, not a vector.");
        return;
    }
    // m_HasFrom is not touched, so a new end keeps the start rule the tween had before.
    m_To.Vector = value;
    ValuesChanged();
}

void TweenAnimation::SetTo(float value)
{
    if (TakesVector() || m_Type == TweenAnimationType::Color || m_Type == TweenAnimationType::Text)
    {
        Log::Write(LogLevel::Warning, "The tween '" + m_Id + "' (" + std::string(TypeName(m_Type)) +
                                          ") does not take a number.");
        return;
    }
    m_To.Number = value;
    ValuesChanged();
}

void TweenAnimation::ClearFrom()
{
    // The stored value stays in m_From but is no longer used; the next tween reads its start from
    // the target.
    m_HasFrom = false;
    ValuesChanged();
}

// Plays from the start, delay included, whether the tween is new, running or finished.
void TweenAnimation::DORestart()
{
    if (EnsureTween())
    {
        m_Tween.Restart();
    }
}

// Leaves the tween paused at its start. A new tween without a fixed start has nothing to write
// back yet, so the target does not change.
void TweenAnimation::DORewind()
{
    if (EnsureTween())
    {
        m_Tween.Rewind();
    }
}

// Does not build a tween: with none made yet there is nothing to pause, and the empty handle
// ignores the call.
void TweenAnimation::DOPause()
{
    m_Tween.Pause();
}

// Goes on from where the tween was paused, or starts a newly built one. A finished tween stays at
// its end; use DORestart for that.
void TweenAnimation::DOPlay()
{
    if (EnsureTween())
    {
        m_Tween.Play();
    }
}

// Builds the tween if there is none, so the end value is written and the chain and the action run
// even if it never played. Endless loops and a tween that is already complete are left alone.
void TweenAnimation::DOComplete()
{
    if (EnsureTween())
    {
        m_Tween.Complete();
    }
}

// Stops without writing the end value or running the chain. The handle is emptied, so a later DO
// call builds a new tween, which reads its start afresh when no "from" is set.
void TweenAnimation::DOKill()
{
    m_Tween.Kill();
    m_Tween = {};
}

bool TweenAnimation::IsPlaying() const
{
    return m_Tween.IsPlaying();
}

bool TweenAnimation::IsComplete() const
{
    // Stays true after the end until a restart, a rewind or the loss of the tween through DOKill
    // or a change of values.
    return m_Tween.IsComplete();
}

WaitUntil TweenAnimation::WaitForCompletion()
{
    // Does not build a tween, so with none made yet the wait is over at once. A change of values
    // during the wait kills the awaited tween and ends the wait too.
    return m_Tween.WaitForCompletion();
}

void RegisterTweenComponents()
{
    ComponentRegistry::Register<TweenAnimation>("TweenAnimation");
}

namespace
{
// Templates find the type without the program having to remember to register it.
[[maybe_unused]] const bool s_Registered = []
{
    // This runs while the program's static objects are set up, where an escaping exception would
    // end the program before main.
    try
    {
        RegisterTweenComponents();
    }
    catch (const std::exception& e)
    {
        Log::Write(LogLevel::Error, std::string("TweenAnimation could not be registered: ") + e.what());
    }
    return true;
}();
} // namespace

} // namespace engine
