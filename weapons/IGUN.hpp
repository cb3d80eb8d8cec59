#pragma once
// A weapon that states the damage it deals.
class IGUN {
 public:
  virtual ~IGUN() = default;
  virtual float Damage() const = 0;
};
