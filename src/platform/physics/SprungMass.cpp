#include "physics/SprungMass.h"

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "core/Transform.h"
#include "physics/PhysicsWheel.h"
#include "physics/RigidBody.h"

namespace dl {

namespace {

// Solves the 3×3 system a·x = b; false when it is (nearly) singular.
bool solve3(const double a[3][3], const double b[3], double x[3]) {
    const double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                       a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    const double scale = std::fabs(a[0][0] * a[1][1] * a[2][2]) + 1e-12;
    if (std::fabs(det) < 1e-9 * scale) return false;
    for (int k = 0; k < 3; ++k) {
        double m[3][3];
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) m[r][c] = c == k ? b[r] : a[r][c];
        x[k] = (m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0])) / det;
    }
    return true;
}

}  // namespace

void split_sprung_mass(RigidBody& body, const std::vector<PhysicsWheel*>& wheels) {
    const std::size_t n = wheels.size();
    if (n == 0) return;
    // Wheels hanging directly under the body keep their shares while nothing the split depends
    // on has changed since the last one.
    thread_local std::vector<RigidBody::SprungSplitInput> inputs;
    inputs.clear();
    bool direct = true;
    for (const PhysicsWheel* w : wheels) {
        const Transform& t = w->transform();
        direct = direct && t.parent() == &body.transform();
        // A wheel whose centre is its object's origin is where it is however it is turned (camber).
        inputs.push_back({w, t.local_position(), w->center == Vec3::zero() ? Quat::identity() : t.local_rotation(), w->center});
    }
    if (!direct) {
        body.sprung_split_inputs_.clear();
    } else if (body.mass == body.sprung_split_mass_ && body.center_of_mass() == body.sprung_split_center_ &&
               inputs == body.sprung_split_inputs_) {
        return;
    } else {
        body.sprung_split_inputs_ = inputs;
        body.sprung_split_mass_ = body.mass;
        body.sprung_split_center_ = body.center_of_mass();
    }
    const double total = std::max(body.mass, 0.0f);
    const Transform& bt = body.transform();
    const Quat to_body = inverse(bt.rotation());
    const Vec3 com = body.world_center_of_mass();
    // Offsets in the ground plane of the body: x (right) and z (forward).
    // Scratch kept between steps: this runs every step for every body with wheels.
    thread_local std::vector<double> dx, dz, w;
    dx.assign(n, 0);
    dz.assign(n, 0);
    w.assign(n, total / static_cast<double>(n));
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3 p = to_body * (wheels[i]->transform().transform_point(wheels[i]->center) - com);
        dx[i] = p.x;
        dz[i] = p.z;
    }
    // Least change from equal shares such that Σw = M, Σw·dx = 0, Σw·dz = 0:
    // w = w0 + Cᵀλ with (C·Cᵀ)λ = b − C·w0.
    double cc[3][3] = {}, r[3] = {total, 0, 0};
    for (std::size_t i = 0; i < n; ++i) {
        const double row[3] = {1, dx[i], dz[i]};
        for (int a = 0; a < 3; ++a) {
            for (int b = 0; b < 3; ++b) cc[a][b] += row[a] * row[b];
            r[a] -= row[a] * w[i];
        }
    }
    double lambda[3] = {0, 0, 0};
    if (!solve3(cc, r, lambda)) {
        // Wheels in a line (or one wheel): balance along the line only, or split evenly.
        const bool along_z = cc[2][2] >= cc[1][1];
        const int k = along_z ? 2 : 1;
        const double det = cc[0][0] * cc[k][k] - cc[0][k] * cc[k][0];
        if (std::fabs(det) > 1e-9 * (std::fabs(cc[0][0] * cc[k][k]) + 1e-12)) {
            lambda[0] = (r[0] * cc[k][k] - cc[0][k] * r[k]) / det;
            lambda[k] = (cc[0][0] * r[k] - cc[k][0] * r[0]) / det;
        }
    }
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        w[i] = std::max(0.0, w[i] + lambda[0] + lambda[1] * dx[i] + lambda[2] * dz[i]);
        sum += w[i];
    }
    // A centre of mass outside the wheels clips shares at zero; the rest still carry the mass.
    for (std::size_t i = 0; i < n; ++i) {
        const double share = sum > 0 ? w[i] * total / sum : total / static_cast<double>(n);
        wheels[i]->auto_sprung_mass_ = std::isfinite(share) ? static_cast<float>(share) : 0.0f;
    }
}

}  // namespace dl
