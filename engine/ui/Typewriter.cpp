/*
 * Reveals a line of rich text a little more each frame. Play stores the line and resets the clock,
 * Update turns elapsed time into a character count for Show, and Complete puts up the full text.
 */
#include "engine/ui/Typewriter.h"

#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace engine
{

void Typewriter::Deserialize(const JsonValue& fields, TemplateReferences& refs)
{
    (void)refs;
    ReadMember(fields, "ignoreTimeScale", m_IgnoreTimeScale);
}

void Typewriter::Play(std::string text, float duration)
{
    m_Full = std::move(text);
    m_Length = RichText::VisibleLength(m_Full);
    m_Duration = duration;
    m_Elapsed = 0.0f;
    m_Complete = false;
    m_Playing = true;
    // Written as a negation so a NaN duration also completes at once. Past this point m_Duration
    // is above zero, which Update needs for its division.
    if (!(duration > 0.0f) || m_Length == 0)
    {
        Complete();
        return;
    }
    Show(0);
}

void Typewriter::Complete()
{
    m_Playing = false;
    m_Complete = true;
    m_Shown = m_Length;
    if (Text* text = GetSceneObject()->GetComponent<Text>())
    {
        text->SetText(m_Full);
    }
}

void Typewriter::Stop()
{
    m_Playing = false;
}

void Typewriter::Update()
{
    if (!m_Playing)
    {
        return;
    }
    m_Elapsed += m_IgnoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (m_Elapsed >= m_Duration)
    {
        Complete();
        return;
    }
    const float progress = m_Elapsed / m_Duration;
    // With 10 visible characters over 2 seconds, 0.5 seconds gives 0.25 * 10 = 2.5, so 2 are
    // shown.
    Show(static_cast<size_t>(std::floor(progress * static_cast<float>(m_Length))));
}

void Typewriter::Show(size_t count)
{
    // Skips frames with no new character due. Zero passes, so Play empties the text even when
    // m_Shown is already 0.
    if (count == m_Shown && count != 0)
    {
        return;
    }
    m_Shown = count;
    if (Text* text = GetSceneObject()->GetComponent<Text>())
    {
        text->SetText(RichText::VisiblePrefix(m_Full, count));
    }
}

} // namespace engine
