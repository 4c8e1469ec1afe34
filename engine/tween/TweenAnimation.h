#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/text/Json.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class SceneObject;

// What an authored tween changes on its object.
enum class TweenAnimationType
{
    // The local position.
    Move,
    Scale,
    // The z angle, degrees.
    Rotate,
    // The alpha of the object's CanvasGroup when it has one, else of its Graphic.
    Fade,
    // The colour of its Graphic.
    Color,
    // The fill amount of its Image.
    Fill,
    // Types out the text of its Text.
    Text,
};

// A tween authored in a template and found by its id (TweenAnimation::Find). It is made when its
// object wakes up: a given "from" value is written at once, and it plays then when "autoPlay" is on.
// It is never killed by completing, so it can be restarted, rewound and completed again and again.
//
// Template type "TweenAnimation"; fields:
//     "id"                 text, what code finds it by ("Show", "BG_In"); several may share one
//     "type"               "Move", "Scale", "Rotate", "Fade", "Color", "Fill" or "Text" (required)
//     "to"                 the end value (required): Move [x, y] or [x, y, z]; Scale a number or
//                          [x, y] or [x, y, z]; Rotate, Fade, Fill a number; Color "#RRGGBB[AA]";
//                          Text a text
//     "from"               optional start value of the same form; without it the tween starts from
//                          the value the target has when the tween first moves
//     "relative"           bool, "to" (and "from") are offsets from the value at start; default false
//     "duration"           seconds, default 1
//     "delay"              seconds, default 0
//     "ease"               an Ease name, default "OutQuad"
//     "loops"              default 1, -1 for ever
//     "loopType"           "Restart", "Yoyo" or "Incremental", default "Restart"
//     "autoPlay"           default true
//     "ignoreTimeScale"    real time instead of game time, default false
//     "onCompleteRestart"  optional id (or list of ids) of tweens restarted when this one completes;
//                          they are looked for under "onCompleteTarget"
//     "onCompleteTarget"   the part (path below the template's root) searched for them; default the
//                          template's root
// A type whose target component the object lacks is logged as a warning when the tween is made; the
// tween is then empty and its operations do nothing.
class TweenAnimation : public Component
{
public:
    TweenAnimation() = default;

    // The first with that id on the object or below it (inactive objects included), or null.
    static TweenAnimation* Find(SceneObject& object, std::string_view id);
    // All with that id on the object or below it, in hierarchy order.
    static std::vector<TweenAnimation*> FindAll(SceneObject& object, std::string_view id);

    const std::string& id() const { return m_Id; }
    void SetId(std::string id) { m_Id = std::move(id); }
    TweenAnimationType type() const { return m_Type; }
    float duration() const { return m_Duration; }
    float delay() const { return m_Delay; }
    Ease ease() const { return m_Ease; }
    int32_t loops() const { return m_Loops; }
    LoopType loopType() const { return m_LoopType; }
    bool autoPlay() const { return m_AutoPlay; }

    // The authored start and end values, changed by code: Move and Scale take a vector, Rotate, Fade
    // and Fill a number (a value of the other kind is ignored with a warning). A change applies from
    // the next DORestart or DORewind: the tween made from the old values is dropped where it stands,
    // as by DOKill (no completion action runs; a sequence waiting for it resumes).
    // ClearFrom lets the tween start from the value the target has when it first moves again.
    void SetFrom(const Vector3& value);
    void SetFrom(float value);
    void SetTo(const Vector3& value);
    void SetTo(float value);
    void ClearFrom();
    bool hasFrom() const { return m_HasFrom; }
    // Move and Scale; zero for the other types.
    const Vector3& fromVector() const { return m_From.Vector; }
    const Vector3& toVector() const { return m_To.Vector; }
    // Rotate, Fade and Fill.
    float fromNumber() const { return m_From.Number; }
    float toNumber() const { return m_To.Number; }

    // From the start (the start value written at once, delay included), playing.
    void DORestart();
    // Back to the start value and paused.
    void DORewind();
    void DOPause();
    void DOPlay();
    // To the end at once; the completion action runs.
    void DOComplete();
    // Stops it for good; a later DORestart makes it anew.
    void DOKill();

    bool IsPlaying() const;
    bool IsComplete() const;
    // For engine sequences: resumes once the tween is complete or killed (at once, in the next frame
    // step, when it already is).
    WaitUntil WaitForCompletion();

    // The completion action (one; setting another replaces it, an empty function clears it). It runs
    // after the authored "onCompleteRestart" chain, each time the tween completes.
    void SetOnComplete(std::function<void()> action) { m_OnComplete = std::move(action); }
    // Runs after every step that moved the tween.
    void SetOnUpdate(std::function<void()> action) { m_OnUpdate = std::move(action); }

    // The tween itself (empty before the object woke up or after DOKill).
    Tween GetTween() const { return m_Tween; }

    void Deserialize(const JsonValue& fields, TemplateReferences& refs);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Makes the tween when there is none; false when the object lacks the target.
    bool EnsureTween();
    void Completed();
    bool TakesVector() const;
    // Drops the tween made from the old values; the next operation makes it anew.
    void ValuesChanged();

    std::string m_Id;
    TweenAnimationType m_Type = TweenAnimationType::Move;
    // The authored values; which member counts depends on the type.
    struct Value
    {
        Vector3 Vector;
        float Number = 0.0f;
        engine::Color Colour;
        std::string Chars;
    };

    Value m_To;
    Value m_From;
    bool m_HasFrom = false;
    bool m_Relative = false;
    float m_Duration = 1.0f;
    float m_Delay = 0.0f;
    Ease m_Ease = Ease::OutQuad;
    int32_t m_Loops = 1;
    LoopType m_LoopType = LoopType::Restart;
    bool m_AutoPlay = true;
    bool m_IgnoreTimeScale = false;
    std::vector<std::string> m_ChainIds;
    SceneObject* m_ChainTarget = nullptr;
    bool m_WarnedNoTarget = false;
    Tween m_Tween;
    std::function<void()> m_OnComplete;
    std::function<void()> m_OnUpdate;
};

// Registers "TweenAnimation" with the ComponentRegistry (calling it again changes nothing).
void RegisterTweenComponents();

} // namespace engine
