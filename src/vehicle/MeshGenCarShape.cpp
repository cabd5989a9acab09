/*
 * Turns a few car proportions into the section rings, cabin corners, blocks and lamp heights that
 * the body, glass and lamp generators build from. Reading comes first: it fills in defaults that
 * scale with the car and checks limits which the construction then relies on without testing them
 * again. Construction lays sections from tail to nose around a flat deck, sets the cabin on that
 * deck and adds boxes for a load bed or hoops. Lamp heights come last because they are measured on
 * the finished end sections. Nothing is kept between calls, so the three meshes line up only when
 * given equal parameters.
 */
#include "vehicle/MeshGenCarShape.h"

#include <algorithm>
#include <cmath>

using namespace dl;

CarShapeParams ReadCarShape(ShapeParams& p) {
    CarShapeParams c{};
    c.length = p.number("length", 4.2f, 0.5f, 50);
    c.width = p.number("width", 1.8f, 0.3f, 20);
    c.height = p.number("height", 1.35f, 0.2f, 20);
    // Cabin defaults scale with length and height, so those must be read first: a length of 4.2
    // gives a cabin of 2.016 set back by 0.21.
    c.cabin_length = p.number("cabin_length", c.length * 0.48f, 0.05f, 50);
    if (c.cabin_length > 0.9f * c.length) p.fail("cabin_length", "must be at most 90% of length");
    c.cabin_height = p.number("cabin_height", c.height * 0.4f, 0.02f, 20);
    if (c.cabin_height > 0.8f * c.height) p.fail("cabin_height", "must be at most 80% of height");
    c.cabin_offset = p.number("cabin_offset", -0.05f * c.length, -50, 50);
    // Leaves at least 5% of length between the cabin and each end face, so the end slopes and the
    // load bed never shrink to nothing. At the defaults 0.21 + 1.008 = 1.218, well under 0.45 *
    // 4.2 = 1.89.
    if (std::abs(c.cabin_offset) + c.cabin_length * 0.5f > 0.45f * c.length)
        p.fail("cabin_offset", "puts the cabin past the body's ends");
    c.nose_shape = p.integer("nose_shape", 0, 0, 2);
    c.tail_shape = p.integer("tail_shape", 0, 0, 3);
    const float body_height = c.height - c.cabin_height;
    c.bevel = p.number("bevel", std::min(0.08f, 0.2f * body_height), 0, 10);
    // The lowest end face is 38% of the body height, so a 30% chamfer still ends below its top
    // edge. The width limit keeps at least half of the underside flat.
    if (c.bevel > 0.3f * body_height || c.bevel > 0.25f * c.width)
        p.fail("bevel", "must be at most 30% of the body below the cabin and 25% of width");
    c.cabin_style = p.integer("cabin_style", 0, 0, 1);
    return c;
}

CarShape MakeCarShape(const CarShapeParams& c) {
    CarShape s{};
    const float hx = c.width * 0.5f;
    const float bottom = -c.height * 0.5f;
    const float body_height = c.height - c.cabin_height;
    const float deck = bottom + body_height;
    const float tail = -c.length * 0.5f, nose = c.length * 0.5f;
    const float cabin_rear = c.cabin_offset - c.cabin_length * 0.5f;
    const float cabin_front = c.cabin_offset + c.cabin_length * 0.5f;

    // Each end slopes from the full deck height down to its end face; the cabin keeps its flat
    // deck, so a slope never starts under it.
    struct Station {
        float z, top;
    };
    std::vector<Station> stations;
    switch (c.tail_shape) {
    // The slope ends at the cabin if that comes first. By default -2.1 + 0.252 = -1.848 lies
    // behind the cabin's rear at -1.218, so the full slope fits.
    case 0: stations = {{tail, bottom + 0.82f * body_height}, {std::min(tail + 0.06f * c.length, cabin_rear), deck}}; break;
    case 1: stations = {{tail, bottom + 0.7f * body_height}, {std::min(tail + 0.12f * c.length, cabin_rear), deck}}; break;
    case 2: stations = {{tail, bottom + 0.62f * body_height}, {cabin_rear, deck}}; break;
    default: {
        // The lower body ends at the cabin's back; behind it the bed's floor sits low between two
        // walls and a tailgate that stand to the deck.
        stations = {{cabin_rear, deck}};
        const float wall = std::min(0.06f, 0.1f * c.width);
        const float floor = bottom + 0.4f * body_height;
        const float bed = cabin_rear - tail;
        s.blocks.push_back({{0, (bottom + floor) * 0.5f, tail + bed * 0.5f}, {c.width, floor - bottom, bed}});
        for (float side : {-1.0f, 1.0f})
            s.blocks.push_back({{side * (hx - wall * 0.5f), (floor + deck) * 0.5f, tail + bed * 0.5f},
                                {wall, deck - floor, bed}});
        // Narrowed by both walls so that it fits between them instead of overlapping their ends.
        s.blocks.push_back({{0, (floor + deck) * 0.5f, tail + wall * 0.5f}, {c.width - 2 * wall, deck - floor, wall}});
        break;
    }
    }
    switch (c.nose_shape) {
    case 0: stations.insert(stations.end(), {{std::max(nose - 0.2f * c.length, cabin_front), deck}, {nose, bottom + 0.6f * body_height}}); break;
    case 1: stations.insert(stations.end(), {{std::max(nose - 0.06f * c.length, cabin_front), deck}, {nose, bottom + 0.85f * body_height}}); break;
    default: stations.insert(stations.end(), {{cabin_front, deck}, {nose, bottom + 0.38f * body_height}}); break;
    }
    const float b = c.bevel;
    // The bevel is the same for every station, so all rings have equally many points in the same
    // order. Without a bevel, six points would include two coincident pairs, hence the four-point
    // ring.
    for (const Station& st : stations) {
        if (b > 0)
            s.body_rings.push_back({{-hx, st.top, st.z}, {hx, st.top, st.z}, {hx, bottom + b, st.z},
                                    {hx - b, bottom, st.z}, {-hx + b, bottom, st.z}, {-hx, bottom + b, st.z}});
        else
            s.body_rings.push_back({{-hx, st.top, st.z}, {hx, st.top, st.z}, {hx, bottom, st.z}, {-hx, bottom, st.z}});
    }

    const float front_rake = (c.nose_shape == 2 ? 0.42f : 0.33f) * c.cabin_length;
    // The tail shape is the index here, so it must stay within 0 to 3. Even the longest rakes,
    // 0.42 and 0.5, leave 8% of the cabin length as roof, so the front corners never pass the rear
    // ones.
    const float rear_rake = std::array{0.12f, 0.28f, 0.5f, 0.05f}[static_cast<std::size_t>(c.tail_shape)] * c.cabin_length;
    const float foot_x = hx - 0.05f * c.width, roof_x = hx - 0.16f * c.width;
    const float roof = c.height * 0.5f;
    // Filled for an open car too, because the glass generator takes its windscreen from corners 2
    // and 3.
    s.cabin_foot = {Vec3{-foot_x, deck, cabin_rear}, Vec3{foot_x, deck, cabin_rear}, Vec3{foot_x, deck, cabin_front},
                    Vec3{-foot_x, deck, cabin_front}};
    s.cabin_roof = {Vec3{-roof_x, roof, cabin_rear + rear_rake}, Vec3{roof_x, roof, cabin_rear + rear_rake},
                    Vec3{roof_x, roof, cabin_front - front_rake}, Vec3{-roof_x, roof, cabin_front - front_rake}};

    if (c.cabin_style == 1) {
        // Open top: a hoop behind each seat stands as tall as the windscreen, where the roof would
        // have started.
        s.roof = false;
        const float hoop_height = c.cabin_height, hoop_depth = std::min(0.12f, 0.2f * c.cabin_length);
        for (float side : {-1.0f, 1.0f})
            s.blocks.push_back({{side * 0.25f * c.width, deck + hoop_height * 0.5f, cabin_rear + rear_rake + hoop_depth},
                                {0.22f * c.width, hoop_height, hoop_depth}});
    }

    s.nose_z = nose;
    s.tail_z = tail;
    const float face_low = bottom + b;
    const float nose_top = stations.back().top, tail_top = c.tail_shape == 3 ? deck : stations.front().top;
    // Measured from above the chamfer, where the end face is upright, so lamps sink with a low
    // nose. By default the face runs from -0.595 to -0.189, which puts the lamps between about
    // -0.412 and -0.250.
    s.nose_lamp_low = face_low + 0.45f * (nose_top - face_low);
    s.nose_lamp_high = face_low + 0.85f * (nose_top - face_low);
    s.tail_lamp_low = face_low + 0.5f * (tail_top - face_low);
    s.tail_lamp_high = face_low + 0.85f * (tail_top - face_low);
    return s;
}

