#pragma once
// How one car drives: every number the controller uses, authored per car in
// its template ("tuning": { ... } on the VehicleController). Each field is
// explained in docs/vehicle-tuning.md; the defaults make a light, friendly
// road car.
#include "platform/content/FieldVisitor.h"

namespace platform {

struct VehicleTuning {
    // Engine and speed.
    float maxSpeed = 180.f;          // km/h the engine pushes the car to
    float maxEngineTorque = 450.f;   // N*m before the acceleration setting is added
    float acceleration = 0.f;        // added to maxEngineTorque (upgrades raise it)
    float driveRatio = 4.f;          // overall gearing, torque -> force at the wheels
    float torqueFalloff = 0.45f;     // share of the drive force left behind at top speed
    float dragAtTopSpeed = 0.25f;    // air drag at top speed, as a share of peak drive force
    float rollingResistance = 120.f; // N, always against the motion
    float reverseMaxSpeed = 35.f;    // km/h
    float reverseTorqueFactor = 0.6f;
    float engineBraking = 1500.f;    // N on the driven wheels off throttle
    float brakeForce = 3000.f;       // N per wheel at full brake
    float handbrakeForce = 1600.f;   // N per handbrake wheel

    // Steering.
    float steerAngle = 34.f;          // degrees of lock at walking pace
    float highSpeedSteerFactor = 0.3f;// share of the lock left at steerEaseSpeed and above
    float steerEaseSpeed = 150.f;     // km/h
    // At speed the lock is also held to what the front tyres can use: full
    // lock asks for this share of the cornering the grip allows (0: off).
    float steerGripLimit = 1.8f;
    float steerSpeed = 220.f;         // degrees per second toward the asked angle
    float steerReturnSpeed = 320.f;   // degrees per second back to straight

    // Grip, drift and assists.
    float frontGrip = 1.45f;          // tyre friction (Bullet friction slip)
    float rearGrip = 1.4f;
    float handbrakeGrip = 0.32f;      // rear grip share while the handbrake is held
    float driftRecoveryTime = 0.7f;   // seconds for the rear to bite again after the handbrake
    float driftThrottleGrip = 0.6f;   // rear grip share while sliding on full throttle
    float driftYawAssist = 2.2f;      // rad/s^2 of yaw per unit of steer while drifting
    float maxDriftYawRate = 1.7f;     // rad/s; spins beyond this are damped
    float maxDriftAngle = 42.f;       // degrees between heading and path a drift may reach
    float driftPull = 0.9f;           // rad/s the path turns toward the heading while drifting
    float counterSteer = 0.7f;        // 0..1: how far the front wheels turn into a slide by themselves
    float tractionAssist = 0.5f;      // 0..1: yaw stability and wheelspin control
    float rollInfluence = 0.08f;      // 0..1: how much cornering force rolls the body
    float antiRoll = 9.f;             // per axle, m/s^2 of push per unit of compression difference
    float downforce = 1.2f;           // N per (m/s)^2 while on the ground
    float lowSpeedGrip = 1.3f;        // grip factor at rest, fading out by 40 km/h

    // Suspension and wheels.
    float wheelRadius = 0.36f;
    float wheelWidth = 0.26f;         // the look only
    float suspensionRestLength = 0.32f;
    float suspensionTravel = 0.22f;   // metres either way from rest
    float suspensionStiffness = 36.f; // per unit of chassis mass
    float suspensionCompression = 3.2f;
    float suspensionRelaxation = 4.2f;
    float maxSuspensionForce = 120000.f;

    // In the air and after a roll.
    float airAngularDamping = 1.2f;   // per second, on pitch and roll
    bool autoBalance = true;          // start with the self-righting aid on
    float balanceStrength = 7.f;      // 1/s^2: how hard the car turns upright in the air
    float balanceDamping = 3.5f;      // 1/s
    float flipRecoverDelay = 1.2f;    // seconds upside down or on its side before it rights itself
    float flipLift = 1.2f;            // metres it rises while righting

    // Nitro.
    float nitroCapacity = 3.f;        // tank filled by one charge (seconds of boost at burn rate 1)
    float nitroBurnRate = 1.f;        // tank units per second while boosting
    float nitroAcceleration = 5.5f;   // extra m/s^2 while boosting
    float nitroSpeedBonus = 45.f;     // km/h above maxSpeed while boosting

    void Reflect(FieldVisitor& v) {
        v.Field("maxSpeed", maxSpeed);
        v.Field("maxEngineTorque", maxEngineTorque);
        v.Field("acceleration", acceleration);
        v.Field("driveRatio", driveRatio);
        v.Field("torqueFalloff", torqueFalloff);
        v.Field("dragAtTopSpeed", dragAtTopSpeed);
        v.Field("rollingResistance", rollingResistance);
        v.Field("reverseMaxSpeed", reverseMaxSpeed);
        v.Field("reverseTorqueFactor", reverseTorqueFactor);
        v.Field("engineBraking", engineBraking);
        v.Field("brakeForce", brakeForce);
        v.Field("handbrakeForce", handbrakeForce);
        v.Field("steerAngle", steerAngle);
        v.Field("highSpeedSteerFactor", highSpeedSteerFactor);
        v.Field("steerEaseSpeed", steerEaseSpeed);
        v.Field("steerGripLimit", steerGripLimit);
        v.Field("steerSpeed", steerSpeed);
        v.Field("steerReturnSpeed", steerReturnSpeed);
        v.Field("frontGrip", frontGrip);
        v.Field("rearGrip", rearGrip);
        v.Field("handbrakeGrip", handbrakeGrip);
        v.Field("driftRecoveryTime", driftRecoveryTime);
        v.Field("driftThrottleGrip", driftThrottleGrip);
        v.Field("driftYawAssist", driftYawAssist);
        v.Field("maxDriftYawRate", maxDriftYawRate);
        v.Field("maxDriftAngle", maxDriftAngle);
        v.Field("driftPull", driftPull);
        v.Field("counterSteer", counterSteer);
        v.Field("tractionAssist", tractionAssist);
        v.Field("rollInfluence", rollInfluence);
        v.Field("antiRoll", antiRoll);
        v.Field("downforce", downforce);
        v.Field("lowSpeedGrip", lowSpeedGrip);
        v.Field("wheelRadius", wheelRadius);
        v.Field("wheelWidth", wheelWidth);
        v.Field("suspensionRestLength", suspensionRestLength);
        v.Field("suspensionTravel", suspensionTravel);
        v.Field("suspensionStiffness", suspensionStiffness);
        v.Field("suspensionCompression", suspensionCompression);
        v.Field("suspensionRelaxation", suspensionRelaxation);
        v.Field("maxSuspensionForce", maxSuspensionForce);
        v.Field("airAngularDamping", airAngularDamping);
        v.Field("autoBalance", autoBalance);
        v.Field("balanceStrength", balanceStrength);
        v.Field("balanceDamping", balanceDamping);
        v.Field("flipRecoverDelay", flipRecoverDelay);
        v.Field("flipLift", flipLift);
        v.Field("nitroCapacity", nitroCapacity);
        v.Field("nitroBurnRate", nitroBurnRate);
        v.Field("nitroAcceleration", nitroAcceleration);
        v.Field("nitroSpeedBonus", nitroSpeedBonus);
    }
};

}  // namespace platform
