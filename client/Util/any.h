// Type-erased holder in which parsed results travel to the windows.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

class BadAnyCast : public std::bad_cast {
 public:
  const char* what() const noexcept override { return "bad cast"; }
};

class Any {
 public:
  struct Base {
    virtual ~Base() = default;
    virtual std::unique_ptr<Base> Clone() const = 0;
    virtual std::string TypeName() const = 0;
  };

  template <typename T>
  struct Derived : Base {
    template <typename U>
    explicit Derived(U&& v) : value(std::forward<U>(v)) {}
    std::unique_ptr<Base> Clone() const override { return std::make_unique<Derived<T>>(value); }
    std::string TypeName() const override { return typeid(T).name(); }
    T value;
  };

  Any() : type_(typeid(void)) {}
  Any(const Any& other) : value_(other.value_ ? other.value_->Clone() : nullptr), type_(other.type_) {}
  Any(Any&& other) noexcept : value_(std::move(other.value_)), type_(other.type_) { other.type_ = typeid(void); }

  template <typename U, typename D = std::remove_cv_t<std::remove_reference_t<U>>,
            typename = std::enable_if_t<!std::is_same_v<D, Any>>>
  Any(U&& value) : value_(std::make_unique<Derived<D>>(std::forward<U>(value))), type_(typeid(D)) {}

  Any& operator=(Any&& other) noexcept {
    if (this != &other) {
      value_ = std::move(other.value_);
      type_ = other.type_;
      other.type_ = typeid(void);
    }
    return *this;
  }
  Any& operator=(const Any& other) {
    if (this != &other) {
      value_ = other.value_ ? other.value_->Clone() : nullptr;
      type_ = other.type_;
    }
    return *this;
  }

  bool IsNull() const { return !value_; }

  template <typename U>
  bool IsType() const {
    return type_ == std::type_index(typeid(U));
  }

  template <typename U>
  U& AnyCast() {
    if (!IsType<U>()) throw BadAnyCast();
    return dynamic_cast<Derived<U>&>(*value_).value;
  }
  template <typename U>
  const U& AnyCast() const {
    if (!IsType<U>()) throw BadAnyCast();
    return dynamic_cast<const Derived<U>&>(*value_).value;
  }

  std::string TypeName() const { return value_ ? value_->TypeName() : typeid(void).name(); }

 private:
  std::unique_ptr<Base> value_;
  std::type_index type_;
};
