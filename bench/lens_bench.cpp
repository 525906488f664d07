// Nanoseconds per CreateRay over a 2048 × 2048 pass: mono per projection, and stereo (one eye
// per ray) per axis mode, with and without toe-in and a bitmap separation map. Items processed
// are rays, so the report reads as rays per second.
#include "Ovrin360CamVP.h"
#include "OvrinTag/otag_ids.h"
#include "c4d_shader.h"
#include "c4d_shader_kinds.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

constexpr Int32 size = 2048;

// Dome takes the lens's general way (as a pass with turned views would); PlainDome is a dome as
// a mono render pass sets it up (unturned views), CreateRay's short way.
enum Lens { Dome, Panorama, PartialPanorama, Cylinder, CubeFace5, PlainDome };

// The tag's settings of each case.
BaseContainer tagSettings(Lens lens) {
    BaseContainer tag;
    const Int32 projection = lens == Dome || lens == PlainDome ? OVRINTAG_PROJECTION_DOME
                             : lens == Cylinder                ? OVRINTAG_PROJECTION_CYLINDRICAL
                             : lens == CubeFace5               ? OVRINTAG_PROJECTION_CUBEMAP
                                                               : OVRINTAG_PROJECTION_PANORAMA;
    tag.SetInt32(OVRINTAG_PROJECTION, projection);
    tag.SetFloat(OVRINTAG_DOME_FOV, PI);
    tag.SetFloat(OVRINTAG_PANORAMA_HFOV, lens == PartialPanorama ? PI : PI2);
    tag.SetFloat(OVRINTAG_CYLINDER_FOV, PI2);
    tag.SetBool(OVRINTAG_PANORAMA_PARTIAL, lens == PartialPanorama);
    tag.SetFloat(OVRINTAG_PANORAMA_LAT_MIN, -0.5);
    tag.SetFloat(OVRINTAG_PANORAMA_LAT_MAX, 1.0);
    tag.SetFloat(OVRINTAG_CYLINDER_HEIGHT, 100);
    return tag;
}

// The lens of a 2048 × 2048 pass prepared from the tag's settings, as a render prepares it;
// eye is the pass's eye view (its camera info matters in stereo only).
void prepareLens(Ovrin360CamVP& vp, CameraObject& camera, Lens lens, const BaseContainer& tag,
                 Bool stereo, const ViewCell& eye) {
    camera.SetMg(Matrix64({1, 2, 3}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}));
    PrepareLens(vp.lens, tag, BaseContainer(), stereo);
    vp.lens.camera = &camera;
    vp.lens.lensActive = 1;
    ViewCell face;
    face.channel = lens == CubeFace5 ? 5 : 0;
    PrepareLensPass(vp.lens, face, eye, WholeImageArea(size, size), camera.GetMg());
    if (lens == Dome)
        vp.lens.plainDomeRays = false;
}

void BM_MonoCreateRay(benchmark::State& state) {
    Ovrin360CamVP vp;
    CameraObject camera;
    const Lens lens = static_cast<Lens>(state.range(0));
    ViewCell eye;
    eye.channel = 0;
    prepareLens(vp, camera, lens, tagSettings(lens), false, eye);
    Int32 x = 0, y = 0;
    for (auto _ : state) {
        Ray ray;
        vp.CreateRay(&ray, x + 0.5, y + 0.5);
        benchmark::DoNotOptimize(ray);
        if (++x == size) {
            x = 0;
            y = (y + 1) % size;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

// A 64 × 32 grey ramp as a binary PPM, the separation map of the stereo cases.
std::string writeSeparationMap() {
    const std::string path = "/tmp/ovrin_lens_bench_map_" + std::to_string(::getpid()) + ".ppm";
    std::ofstream out(path, std::ios::binary);
    out << "P6\n64 32\n255\n";
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            for (int c = 0; c < 3; ++c)
                out.put(static_cast<char>(x * 4));
    return path;
}

enum StereoCase : int64_t { Parallel = 0, ToeIn = 1, ToeInBitmapMap = 2 };

// Args: lens, axis mode, StereoCase. The right eye of a 6.5-unit pair.
void BM_StereoCreateRay(benchmark::State& state) {
    Ovrin360CamVP vp;
    CameraObject camera;
    const Lens lens = static_cast<Lens>(state.range(0));
    const auto stereo = static_cast<StereoCase>(state.range(2));
    BaseContainer tag = tagSettings(lens);
    tag.SetInt32(OVRINTAG_DOME_AXIS, lens == Dome ? OVRINTAG_DOME_AXIS_UP : 0);
    tag.SetInt32(OVRINTAG_STEREO_AXIS, static_cast<Int32>(state.range(1)));
    tag.SetFloat(OVRINTAG_STEREO_EYE_SEPARATION, 6.5);
    tag.SetInt32(OVRINTAG_STEREO_CONVERGENCE_MODE, stereo == Parallel ? 0 : 1);
    tag.SetFloat(OVRINTAG_STEREO_CONVERGENCE, 1000);
    tag.SetBool(OVRINTAG_SEPARATION_MAP, stereo == ToeInBitmapMap);
    ViewCell eye;
    eye.channel = 1;
    eye.info.m =
        Matrix64({1, 2, 3}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}) * MatrixMove(Vector64(3.25, 0, 0));
    eye.info.strName = String("1");
    prepareLens(vp, camera, lens, tag, true, eye);

    BaseShader* map = nullptr;
    std::string mapPath;
    if (stereo == ToeInBitmapMap) {
        mapPath = writeSeparationMap();
        map = BaseShader::Alloc(Xbitmap);
        map->GetDataInstance()->SetFilename(BITMAPSHADER_FILENAME, Filename(mapPath.c_str()));
        if (map->InitRender(InitRenderStruct()) != INITRENDERRESULT::OK) {
            state.SkipWithError("cannot load the separation map");
            BaseShader::Free(map);
            return;
        }
        vp.lens.separationShader = map;
    }

    Int32 x = 0, y = 0;
    for (auto _ : state) {
        Ray ray;
        vp.CreateRay(&ray, x + 0.5, y + 0.5);
        benchmark::DoNotOptimize(ray);
        if (++x == size) {
            x = 0;
            y = (y + 1) % size;
        }
    }
    state.SetItemsProcessed(state.iterations());
    // The map is the effect's now: vp releases it (FreeRender, Free) when it goes.
    if (!mapPath.empty())
        std::remove(mapPath.c_str());
}

} // namespace

BENCHMARK(BM_MonoCreateRay)->Name("mono/dome")->Arg(Dome);
BENCHMARK(BM_MonoCreateRay)->Name("mono/dome_render_pass")->Arg(PlainDome);
BENCHMARK(BM_MonoCreateRay)->Name("mono/panorama")->Arg(Panorama);
BENCHMARK(BM_MonoCreateRay)->Name("mono/partial_panorama")->Arg(PartialPanorama);
BENCHMARK(BM_MonoCreateRay)->Name("mono/cylinder")->Arg(Cylinder);
BENCHMARK(BM_MonoCreateRay)->Name("mono/cube_face_5")->Arg(CubeFace5);

BENCHMARK(BM_StereoCreateRay)->Name("stereo/panorama_axis1")->Args({Panorama, 1, Parallel});
BENCHMARK(BM_StereoCreateRay)->Name("stereo/panorama_axis2")->Args({Panorama, 2, Parallel});
BENCHMARK(BM_StereoCreateRay)->Name("stereo/panorama_axis3")->Args({Panorama, 3, Parallel});
BENCHMARK(BM_StereoCreateRay)->Name("stereo/panorama_axis1_toein")->Args({Panorama, 1, ToeIn});
BENCHMARK(BM_StereoCreateRay)->Name("stereo/panorama_axis2_toein")->Args({Panorama, 2, ToeIn});
BENCHMARK(BM_StereoCreateRay)->Name("stereo/panorama_axis3_toein")->Args({Panorama, 3, ToeIn});
BENCHMARK(BM_StereoCreateRay)
    ->Name("stereo/panorama_axis1_toein_bitmap_map")
    ->Args({Panorama, 1, ToeInBitmapMap});
BENCHMARK(BM_StereoCreateRay)->Name("stereo/fulldome_axis1_toein")->Args({Dome, 1, ToeIn});
BENCHMARK(BM_StereoCreateRay)
    ->Name("stereo/fulldome_axis1_toein_bitmap_map")
    ->Args({Dome, 1, ToeInBitmapMap});
