#pragma once
// Conversions between our math types and Bullet's. Both use the same quaternion algebra, so
// values cross as they are.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "math/Math.h"

namespace dl::physics {

inline btVector3 to_bt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion to_bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform to_bt(Vec3 p, Quat q) { return btTransform(to_bt(q), to_bt(p)); }
inline Vec3 to_dl(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat to_dl(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

inline bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool finite(Quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace dl::physics
