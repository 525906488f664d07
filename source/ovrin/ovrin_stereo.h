// Omni-directional stereo: every ray gets its own eye, beside the camera centre at half the
// interocular distance and turned about a chosen axis by the ray's direction, optionally
// toed in toward the point at the convergence distance along the ray.
// Nothing here allocates or locks; safe on every render thread.
#pragma once

#include "c4d_basecontainer.h"
#include "c4d_baseobject.h"
#include "c4d_stereo.h"
#include "ge_matrix.h"

// True for a dome tag whose dome axis points up (the fulldome setup): the stereo eyes then
// turn about the camera's view axis, the dome's zenith. Null tag: false.
Bool IsFulldomeAxis(const BaseContainer* tag);

// The tag's axis mode of the eye rotation: 1 keeps the eye exactly across the ray's heading,
// 2 and 3 turn it in proportion to the ray's x component (about y or z), anything else keeps
// the eye where the camera info puts it. Null tag: 0.
Int32 GetStereoAxis(const BaseContainer* tag);

// The camera matrix of eye index of a camera at cameraMg: on the camera's own x axis, half the
// eye separation to its left for index 0, to its right otherwise.
Matrix64 EyeCameraMatrix(const Matrix64& cameraMg, Float eyeSeparation, Int32 index);

// What an eye's frame needs that stays the same for every ray of a render pass: the eye and
// camera matrices, the eye's offset from the camera centre and the settings of its turning and
// toe-in. Built once per pass by PrepareStereoEye; read-only while rays are cast.
struct StereoEye {
    Matrix64 eye;               // the eye's camera matrix (info's matrix)
    Matrix64 rayFrame;          // its axes as the rays use them (quarter-turned for domeAxisUp)
    Matrix64 cameraFrame;       // the camera's global matrix, quarter-turned back for domeAxisUp
    Vector64 offset;            // the eye's offset from the camera centre, in the eye's own axes
    Vector64 eyeCentre;         // eye.offset − eye's rotation of offset: the camera centre
    Vector64 localFromWorld[3]; // cofactor rows of cameraFrame's rotation, over its determinant
    Int32 axis = 0;
    Bool domeAxisUp = false;
    Bool toeIn = false; // convergence and separation set and the eye is "0" or "1"
    Float convergence = 0;
};

// The per-pass part of GetStereoCamMatrix for a camera at worldFromCamera.
StereoEye PrepareStereoEye(const Matrix64& worldFromCamera, const StereoCameraInfo& info,
                           Int32 axis, Bool domeAxisUp, Float convergence, Float eyeSeparation);

// The world frame of the eye of a prepared pass for the ray with camera-space direction dir:
// GetStereoCamMatrix without its per-pass work.
Matrix64 StereoEyeMatrix(const StereoEye& eye, const Vector64& dir, Float separation,
                         Vector64& convergencePoint, Vector64& toeInAxis);

// The world frame of the eye that casts the ray with camera-space direction dir.
//   info:        the eye's camera (matrix, name "0", "1" or "2")
//   domeAxisUp:  dir comes from the dome lens turned up by a quarter turn (IsFulldomeAxis)
//   convergence: toe-in distance, 0 for parallel eyes
//   separation:  factor on the eye's offset from the camera centre (the separation map)
// convergencePoint receives the camera-local point the eye is toed in to and toeInAxis the
// camera-local axis of that turn; both are zero when there is no toe-in. A null camera stands
// at the origin.
Matrix64 GetStereoCamMatrix(const BaseObject* camera, const StereoCameraInfo& info, Vector64 dir,
                            Int32 axis, Bool domeAxisUp, Float convergence, Float eyeSeparation,
                            Float separation, Vector64& convergencePoint, Vector64& toeInAxis);
