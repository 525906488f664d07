// The shape of the tag's output: the aspect (width / height) of one image and of the stereo
// output, with the labels the attribute view shows, and the render size that fits it. Pure
// rules over settings; OvrinTag.h's CalculateAspect and FitRenderResolution apply them.
#pragma once

#include "ge_types.h"

#include <string>

// What the aspect depends on: the tag's projection settings and the render effect's.
struct ShapeSettings {
    Int32 projection = 0;
    Bool partial = false; // a partial panorama
    Float panoramaHfov = 0, latMin = 0, latMax = 0;
    Float cylinderFov = 0, cylinderRadius = 0, cylinderHeight = 0;
    Bool cylinderVertical = false; // the image's v axis sweeps the cylinder's angle
    Int32 cubemapLayout = 0;
    Bool effectOn = false; // the render effect exists and is not switched off
    Bool stereoOn = false; // the render settings' stereoscopic switch
    Int32 stereoOutput = 0, stereoArrangement = 0;
};

struct OutputShape {
    Float panoramaVfov = 0; // the panorama's vertical coverage, radians
    Float aspect = 0;       // 0 when no aspect applies
    Float stereoAspect = 0; // 0 when stereo is off or no aspect applies
    std::string label;      // ratio + " " + qualifier, empty while aspect is 0
    std::string stereoLabel;
};

// r20 selects the R20 edition's rules: every projection but the panorama is square.
// An aspect that is not a positive finite number (a zero cylinder height or latitude span)
// becomes 0, with no label. A vertical cylinder's image is its horizontal one turned on its side.
OutputShape ComputeOutputShape(const ShapeSettings& s, Bool r20);

// The size a fit button proposes: keeping the width (fitHeight) or the height.
struct FitProposal {
    enum class Verdict {
        Fits,    // the size already has the aspect: nothing to ask
        Propose, // width × height is the fitted size
        Refused, // no usable aspect, or the fitted size is under 2 or over maxSize
    };
    Verdict verdict = Verdict::Refused;
    Float current = 0; // the size's aspect now
    Float width = 0, height = 0;
};
FitProposal ProposeFit(Float width, Float height, Float target, Bool fitHeight, Float maxSize);
