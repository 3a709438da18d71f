# make run  : install what is missing, build, start the program from the build tree
# make test : install what is missing, build, run every test (CTest, Qt offscreen platform)
# make demo-web : build, then run the program against the loopback test web service
BUILD ?= build
JOBS ?= $(shell nproc)

# Debian packages the build, the tests and the reference tools need.
DEBS = build-essential cmake ninja-build pkg-config \
       qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins libgl-dev \
       libsqlite3-dev sqlite3 qtkeychain-qt6-dev \
       libgtest-dev libgmock-dev libbenchmark-dev \
       fonts-liberation2 poppler-utils locales \
       proj-bin proj-data libproj-dev geographiclib-tools \
       clang libclang-rt-14-dev xvfb xauth \
       xdg-utils

.PHONY: deps configure build run test demo-web clean

deps:
	@missing=""; for p in $(DEBS); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  SUDO=""; [ "$$(id -u)" = 0 ] || SUDO=sudo; \
	  $$SUDO apt-get update && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y $$missing; \
	fi

configure: deps
	@[ -f $(BUILD)/build.ninja ] || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD) && ./Kormanet

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 600

demo-web: build
	tools/demo_web.sh $(BUILD)

clean:
	rm -rf $(BUILD)
