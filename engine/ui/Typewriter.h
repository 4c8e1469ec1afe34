#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/scene/Component.h"
#include "engine/text/Json.h"

#include <cstddef>
#include <string>

namespace engine
{

class Text;

// Types a line out into the Text on its own object: the shown characters grow evenly over the
// duration, colour tags kept whole (RichText::VisiblePrefix), so a half-typed line never shows a
// broken tag. The player can finish a line early with Complete.
//
// Template type "Typewriter"; field "ignoreTimeScale" (bool, default false: the game speed applies).
class Typewriter : public Component
{
public:
    // Empties the text and starts typing `text` over `duration` seconds; zero or less shows it at once.
    void Play(std::string text, float duration);
    // Shows the whole line now and stops typing.
    void Complete();
    // Stops typing, leaving the text as it is.
    void Stop();

    // Typing is under way.
    bool IsPlaying() const { return m_Playing; }
    // The whole of the last line played is shown.
    bool IsComplete() const { return m_Complete; }
    // Characters of the line shown so far, and in the whole line.
    size_t ShownCount() const { return m_Shown; }
    size_t Length() const { return m_Length; }
    const std::string& FullText() const { return m_Full; }

    bool ignoreTimeScale() const { return m_IgnoreTimeScale; }
    void SetIgnoreTimeScale(bool ignore) { m_IgnoreTimeScale = ignore; }

    void Deserialize(const JsonValue& fields, TemplateReferences& refs);

protected:
    void Update() override;

private:
    void Show(size_t count);

    std::string m_Full;
    size_t m_Length = 0;
    size_t m_Shown = 0;
    float m_Duration = 0.0f;
    float m_Elapsed = 0.0f;
    bool m_Playing = false;
    bool m_Complete = false;
    bool m_IgnoreTimeScale = false;
};

} // namespace engine
