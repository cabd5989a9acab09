/*
 * Declares the shader texts, each defined once in the source file, for the code that builds
 * programs from them.
 */
#pragma once
// GLSL 330 core sources of the GL back end's programs.

namespace dl::gl_sources {

extern const char* const mesh_vertex;
extern const char* const mesh_fragment;
// Has the same outputs as mesh_vertex, so it also pairs with mesh_fragment.
extern const char* const skinned_vertex;
extern const char* const depth_vertex;
extern const char* const skinned_depth_vertex;
extern const char* const depth_fragment;
// Reads gl_VertexID and no attributes: draw three vertices with an empty vertex array bound.
extern const char* const fullscreen_vertex;
extern const char* const sky_fragment;
extern const char* const effect_vertex;
extern const char* const effect_fragment;
extern const char* const present_fragment;
extern const char* const ui_vertex;
extern const char* const ui_fragment;

}  // namespace dl::gl_sources
