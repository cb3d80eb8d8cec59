/*
 * Moves a marker to the left or right face of a truck's box and to its middle height, leaving z
 * alone.
 */
#include "truck/camera/CameraPoint.hpp"

void CameraPoint::LateUpdate() {
  const Vornik::QV::Truck::TruckBounds* bounds = truckBounds.Get();
  eng::Object* point = cameraPoint.Get();
  if (!bounds || !point) return;
  const eng::Bounds& box = bounds->Shape();
  camPoint.x = box.center.x + (rightSide ? box.extents.x : -box.extents.x);
  camPoint.y = box.center.y;
  point->transform().SetPosition(camPoint);
}
