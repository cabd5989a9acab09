#pragma once
// Bullet's own ray-cast vehicle, the yardstick our cars are measured against: a 1200 kg chassis
// with four wheels of radius 0.35. `ReferenceCar` drives in any Bullet world (a map's, beside our
// car); `ReferenceVehicle` gives it a world of its own on a static triangle-mesh ground.
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "content/Mesh.h"

// Bullet's vehicle ray caster with one difference: a map's ground is static collision objects,
// not bodies, and they carry the car as well.
struct SolidGroundRaycaster final : btVehicleRaycaster {
    explicit SolidGroundRaycaster(btDynamicsWorld& w) : world(w) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        btCollisionWorld::ClosestRayResultCallback hit(from, to);
        world.rayTest(from, to, hit);
        if (!hit.hasHit() || !hit.m_collisionObject->hasContactResponse()) return nullptr;
        result.m_hitPointInWorld = hit.m_hitPointWorld;
        result.m_hitNormalInWorld = hit.m_hitNormalWorld.normalized();
        result.m_distFraction = hit.m_closestHitFraction;
        return const_cast<btCollisionObject*>(hit.m_collisionObject);
    }
    btDynamicsWorld& world;
};

struct ReferenceCar {
    struct Tuning {
        float spring = 35000;      // N/m per wheel, as our wheels take it
        float damper = 4500;       // N·s/m per wheel
    };

    static constexpr float kMass = 1200;

    btDiscreteDynamicsWorld& world;
    btBoxShape chassis_box{btVector3(0.9f, 0.3f, 2.1f)};
    btCompoundShape chassis_shape;
    std::unique_ptr<btRigidBody> chassis;
    std::unique_ptr<SolidGroundRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    btRaycastVehicle::btVehicleTuning tuning;
    btTransform start;           // the chassis's centre of mass at the start

    ReferenceCar(btDiscreteDynamicsWorld& in, const btTransform& start_pose, const Tuning& setup)
        : world(in), start(start_pose) {
        // Centre of mass 0.3 above the car's origin, the box 0.55 above it.
        chassis_shape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.25f, 0)), &chassis_box);
        btVector3 inertia;
        chassis_shape.calculateLocalInertia(kMass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, &chassis_shape, inertia);
        chassis = std::make_unique<btRigidBody>(info);
        chassis->setCenterOfMassTransform(start);
        chassis->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(chassis.get());
        raycaster = std::make_unique<SolidGroundRaycaster>(world);
        // Bullet's suspension constants are per unit of chassis mass.
        tuning.m_suspensionStiffness = setup.spring / kMass;
        tuning.m_suspensionDamping = setup.damper / kMass;
        tuning.m_suspensionCompression = setup.damper / kMass;
        tuning.m_maxSuspensionTravelCm = 20;
        vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis.get(), raycaster.get());
        vehicle->setCoordinateSystem(0, 1, 2);
        const btVector3 down(0, -1, 0), axle(-1, 0, 0);
        const float xs[4] = {-0.8f, 0.8f, -0.8f, 0.8f}, zs[4] = {1.3f, 1.3f, -1.3f, -1.3f};
        for (int i = 0; i < 4; ++i) vehicle->addWheel(btVector3(xs[i], 0.0f, zs[i]), down, axle, 0.2f, 0.35f, tuning, i < 2);
        world.addAction(vehicle.get());
    }
    ReferenceCar(const ReferenceCar&) = delete;
    ReferenceCar& operator=(const ReferenceCar&) = delete;
    ~ReferenceCar() {
        world.removeAction(vehicle.get());
        world.removeRigidBody(chassis.get());
    }
    // Puts the chassis back where it started, keeping its motion.
    void restart() { chassis->setCenterOfMassTransform(start); }
};

struct ReferenceVehicle {
    struct Setup {
        const dl::Mesh* ground = nullptr;
        btVector3 start;           // where the chassis's centre of mass starts
        float spring = 35000;
        float damper = 4500;
    };

    static constexpr float kStep = 0.02f;

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<btBvhTriangleMeshShape> ground_shape;
    std::unique_ptr<btRigidBody> ground;   // Bullet's vehicle ray caster only sees rigid bodies
    std::unique_ptr<ReferenceCar> car;

    explicit ReferenceVehicle(const Setup& setup) {
        world.setGravity(btVector3(0, -9.81f, 0));
        for (const dl::Vertex& v : setup.ground->vertices)
            vertices.insert(vertices.end(), {v.position.x, v.position.y, v.position.z});
        for (auto i : setup.ground->indices) indices.push_back(static_cast<int>(i));
        arrays = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(indices.size() / 3), indices.data(), 3 * sizeof(int),
            static_cast<int>(setup.ground->vertices.size()), vertices.data(), 3 * sizeof(btScalar));
        ground_shape = std::make_unique<btBvhTriangleMeshShape>(arrays.get(), true);
        ground = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, ground_shape.get()));
        world.addRigidBody(ground.get());
        car = std::make_unique<ReferenceCar>(world, btTransform(btQuaternion::getIdentity(), setup.start),
                                             ReferenceCar::Tuning{setup.spring, setup.damper});
        for (int i = 0; i < 50; ++i) step();
    }
    ~ReferenceVehicle() {
        car.reset();
        world.removeRigidBody(ground.get());
    }
    void step() { world.stepSimulation(kStep, 0, kStep); }
    void restart() { car->restart(); }
};
