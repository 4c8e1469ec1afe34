#pragma once

#include "engine/assets/Template.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <vector>

namespace engine
{

// Builds a live copy of a template: its root under parent (a root of the world when parent is null),
// every node with its name, activity, layer and local transform, every component of a registered
// type added in file order and filled from its fields, then the links between parts made. Only then
// does the tree become active, so components wake up (Awake, OnEnable) with their fields and links
// in place. An unknown component type is logged as a warning naming the template and the type and
// skipped; so is a component whose fields are of the wrong form (it stays, with defaults).
//
// The world is parent's, else World::Current(); with neither the call logs an error and gives null.
SceneObject* Instantiate(const Template& source, Transform* parent = nullptr);
SceneObject* Instantiate(const Template& source, World& world, Transform* parent = nullptr);

// A scene file (".scene.json") is a template whose root node stands for the scene itself: its name
// is the scene's, and each of its children becomes a root object of the world. The root node's own
// components and transform are not used. Links between parts name paths below the scene node, so
// they start with the name of a root object:
//
//     {
//         "name": "Splash",
//         "children": [
//             {
//                 "name": "SplashForm",
//                 "components": [
//                     { "type": "SplashForm",
//                       "fields": { "ImgProgress": "SplashForm/ImgProgress",
//                                   "TxtProgress": "SplashForm/TxtProgress" } }
//                 ],
//                 "children": [
//                     { "name": "ImgProgress", "components": [ { "type": "Image", "fields": { ... } } ] },
//                     { "name": "TxtProgress", "components": [ { "type": "Text", "fields": { ... } } ] }
//                 ]
//             }
//         ]
//     }
//
// Gives the root objects made, in file order.
std::vector<SceneObject*> InstantiateScene(const Template& scene, World& world);

} // namespace engine
