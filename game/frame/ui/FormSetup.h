#pragma once

namespace framework
{
class UIComponent;
}

namespace Pavondel2
{

// Registers the form layer's component types (the forms, their parts) with the template reader.
// Calling it again changes nothing.
void RegisterFormComponents();

// The game's UI groups, bottom to top: "Background", "Default", "Popup", "Guide", "Top" (depths 0 to
// 4), each with a UGuiGroupHelper placing its canvas.
void SetUpUIGroups(framework::UIComponent& ui);

} // namespace Pavondel2
