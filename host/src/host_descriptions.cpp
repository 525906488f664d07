/*
 * Builds the descriptions of the host's built-in node types and keeps registries of shader kinds
 * and object kinds. descriptions() is filled from builtIn() on first use, and AddHostDescription
 * can add a description or replace one. make turns a compact Param table into Description entries
 * whose DESC_NAME is the symbol, with DESC_MIN and DESC_MAX set only where a bound is given. A
 * shader kind maps a type id and a short name to an allocator; AddShaderKind admits a kind only
 * when both are new. Object kinds are a fixed list that pairs type ids with names.
 */
#include "host_descriptions.h"

#include "c4d_baseobject.h"
#include "c4d_renderdata.h"
#include "c4d_shader.h"
#include "c4d_shader_kinds.h"

#include <cmath>
#include <limits>
#include <map>

namespace host {
namespace {

// NaN marks a missing bound; it is tested with isnan because NaN never compares equal to anything.
constexpr Float noLimit = std::numeric_limits<Float>::quiet_NaN();

struct Param {
    Int32 id;
    const char* symbol;
    // The DTYPE_ of the parameter, used both as the entry's data type and in its DescLevel.
    Int32 dtype;
    // The range scene files and --set keep to (DESC_MIN, DESC_MAX); NaN: no bound.
    Float min = noLimit;
    Float max = noLimit;
};

// Sizes of shapes and focal lengths: positive, and far from the tracer's single-precision limit.
constexpr Float maxSize = 1e12;

Description make(const char* name, std::initializer_list<Param> params) {
    std::vector<Description::Entry> entries;
    for (const Param& p : params) {
        Description::Entry e;
        // A one-level DescID made from the parameter id and its data type, with creator 0.
        e.id = DescID(DescLevel(p.id, p.dtype, 0));
        e.dtype = p.dtype;
        e.symbol = p.symbol;
        e.properties.SetString(DESC_NAME, p.symbol);
        // For example CAMERA_FOCUS gets min 0.001 and max 1e12, while CAMERA_DRAW_VIEW_CONE gets
        // neither bound.
        if (!std::isnan(p.min))
            e.properties.SetFloat(DESC_MIN, p.min);
        if (!std::isnan(p.max))
            e.properties.SetFloat(DESC_MAX, p.max);
        entries.push_back(std::move(e));
    }
    Description d;
    d.Set(name, std::move(entries));
    return d;
}

std::map<Int32, Description> builtIn() {
    std::map<Int32, Description> m;
    // Keyed by node type, so each type has exactly one description.
    m[Ocamera] = make(
        "Ocamera",
        {{CAMERA_FOCUS, "CAMERA_FOCUS", DTYPE_REAL, 0.001, maxSize},
         {CAMERA_APERTURE, "CAMERA_APERTURE", DTYPE_REAL, 0.001, maxSize},
         {CAMERA_DRAW_VIEW_CONE, "CAMERA_DRAW_VIEW_CONE", DTYPE_BOOL},
         {CAMERA_STEREO_MODE, "CAMERA_STEREO_MODE", DTYPE_LONG},
         {CAMERA_STEREO_EYE_SEPARATION, "CAMERA_STEREO_EYE_SEPARATION", DTYPE_REAL, 0, maxSize},
         {CAMERA_STEREO_CONVERGENCE_MODE, "CAMERA_STEREO_CONVERGENCE_MODE", DTYPE_LONG},
         {CAMERA_STEREO_SHOW_EYES, "CAMERA_STEREO_SHOW_EYES", DTYPE_BOOL},
         {CAMERA_STEREO_SHOW_PLANE, "CAMERA_STEREO_SHOW_PLANE", DTYPE_BOOL},
         {CAMERA_STEREO_ZERO_PARALLAX, "CAMERA_STEREO_ZERO_PARALLAX", DTYPE_REAL, 0, maxSize}});
    // A type with no parameters still gets an empty description, which FindHostDescription tells
    // apart from an unknown type by not answering null.
    m[Onull] = make("Onull", {});
    m[Olight] = make("Olight", {{LIGHT_COLOR, "LIGHT_COLOR", DTYPE_VECTOR}});
    m[Ocube] = make("Ocube", {{OBJECT_COLOR, "OBJECT_COLOR", DTYPE_VECTOR},
                              {PRIM_CUBE_SIZE, "PRIM_CUBE_SIZE", DTYPE_VECTOR, 0, maxSize}});
    m[Osphere] =
        make("Osphere", {{OBJECT_COLOR, "OBJECT_COLOR", DTYPE_VECTOR},
                         {PRIM_SPHERE_RADIUS, "PRIM_SPHERE_RADIUS", DTYPE_REAL, 0, maxSize}});
    m[Oplane] = make("Oplane", {{OBJECT_COLOR, "OBJECT_COLOR", DTYPE_VECTOR},
                                {PRIM_PLANE_WIDTH, "PRIM_PLANE_WIDTH", DTYPE_REAL, 0, maxSize},
                                {PRIM_PLANE_DEPTH, "PRIM_PLANE_DEPTH", DTYPE_REAL, 0, maxSize}});
    // Width and height are DTYPE_REAL values kept between 1 and 65536.
    m[Rbase] =
        make("Rbase", {{RENDERDATA_WIDTH, "RENDERDATA_WIDTH", DTYPE_REAL, 1, 65536},
                       {RENDERDATA_HEIGHT, "RENDERDATA_HEIGHT", DTYPE_REAL, 1, 65536},
                       {RENDERDATA_FRAMERATE, "RENDERDATA_FRAMERATE", DTYPE_REAL, 0.001, 10000},
                       {RENDERDATA_ALPHACHANNEL, "RENDERDATA_ALPHACHANNEL", DTYPE_BOOL},
                       {RENDERDATA_STEREO, "RENDERDATA_STEREO", DTYPE_BOOL}});
    m[Xcolor] = make("Xcolor", {{COLORSHADER_COLOR, "COLORSHADER_COLOR", DTYPE_VECTOR}});
    m[Xbitmap] =
        make("Xbitmap", {{BITMAPSHADER_FILENAME, "BITMAPSHADER_FILENAME", DTYPE_FILENAME}});
    m[Xgradient] =
        make("Xgradient", {{GRADIENTSHADER_COLOR_START, "GRADIENTSHADER_COLOR_START", DTYPE_VECTOR},
                           {GRADIENTSHADER_COLOR_END, "GRADIENTSHADER_COLOR_END", DTYPE_VECTOR},
                           {GRADIENTSHADER_DIRECTION, "GRADIENTSHADER_DIRECTION", DTYPE_LONG}});
    return m;
}

std::map<Int32, Description>& descriptions() {
    // A function-local static, built once on the first call.
    static std::map<Int32, Description> m = builtIn();
    return m;
}

// Gives each shader type its own plain function without captures, which the kind table stores as
// its allocator.
template <Int32 type> BaseList2D* allocShader() {
    return BaseShader::Alloc(type);
}

std::vector<ShaderKind>& shaderKinds() {
    static std::vector<ShaderKind> kinds = {{Xcolor, "color", allocShader<Xcolor>},
                                            {Xbitmap, "bitmap", allocShader<Xbitmap>},
                                            {Xgradient, "gradient", allocShader<Xgradient>}};
    return kinds;
}

} // namespace

const Description* FindHostDescription(Int32 type) {
    const auto it = descriptions().find(type);
    // A pointer into a std::map stays valid when other types are added, but AddHostDescription for
    // the same type replaces what it points to.
    return it != descriptions().end() ? &it->second : nullptr;
}

void AddHostDescription(Int32 type, Description description) {
    // Replaces an existing description, built-in ones included.
    descriptions()[type] = std::move(description);
}

bool AddShaderKind(ShaderKind kind) {
    // For example a second "color" kind is refused even with a new type id, and so is a kind
    // without an allocator or without a name.
    if (!kind.alloc || kind.name.empty() || FindShaderKind(kind.type) || FindShaderKind(kind.name))
        return false;
    // push_back can move the vector's storage, so pointers FindShaderKind returned earlier do not
    // survive this call.
    shaderKinds().push_back(std::move(kind));
    return true;
}

const ShaderKind* FindShaderKind(Int32 type) {
    // Searched in order; the uniqueness check in AddShaderKind leaves at most one match among
    // added kinds.
    for (const ShaderKind& k : shaderKinds()) {
        if (k.type == type)
            return &k;
    }
    return nullptr;
}

const ShaderKind* FindShaderKind(const std::string& name) {
    for (const ShaderKind& k : shaderKinds()) {
        if (k.name == name)
            return &k;
    }
    return nullptr;
}

const std::vector<ObjectKind>& ObjectKinds() {
    // A fixed list with no function that adds to it.
    static const std::vector<ObjectKind> kinds = {{Onull, "null"},     {Ocamera, "camera"},
                                                  {Olight, "light"},   {Ocube, "cube"},
                                                  {Osphere, "sphere"}, {Oplane, "plane"}};
    return kinds;
}

} // namespace host
