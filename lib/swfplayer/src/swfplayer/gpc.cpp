/*
 * Runs one clip from argument checks to finished strips, with all its working memory bumped from a
 * static arena. The context carries the stages' shared state: contours may be preselected, both
 * polygons enter one minima table, and the sweep over the scanbeam heights precedes building the
 * result. Running out of memory sets a flag that makes later requests fail too, and the entry
 * point then empties the result.
 */
#include "swfplayer/gpc.h"

#include "swfplayer/gpc_internal.h"
#include "swfplayer/log.h"

#include <cassert>

namespace swfplayer {

alignas(GPC_ALIGN) unsigned char s_gpc_stack_heap[GPC_STACK_CAPACITY];
int s_gpc_stack_offset = 0;

void* gpc_take(gpc_context* ctx, std::size_t bytes)
{
    if (bytes == 0 || ctx->out_of_memory)
        return nullptr;
    if (s_gpc_stack_offset < 0 || s_gpc_stack_offset > GPC_STACK_CAPACITY) {
        ctx->out_of_memory = true;
        return nullptr;
    }
    // Rounds up to the alignment: if that were 16, offset 20 would start at 32.
    const std::size_t start = (std::size_t(s_gpc_stack_offset) + GPC_ALIGN - 1) / GPC_ALIGN * GPC_ALIGN;
    // Testing start first keeps the unsigned subtraction from wrapping.
    if (start > std::size_t(GPC_STACK_CAPACITY) || bytes > GPC_STACK_CAPACITY - start) {
        ctx->out_of_memory = true;
        return nullptr;
    }
    s_gpc_stack_offset = int(start + bytes);
    return s_gpc_stack_heap + start;
}

namespace {

bool is_empty_by_rule(gpc_op op, const gpc_polygon* subject, const gpc_polygon* clip)
{
    const bool no_subject = subject->num_contours <= 0;
    const bool no_clip = clip->num_contours <= 0;
    // One empty operand still leaves work for a union or exclusive or, and for a difference whose
    // clip is empty.
    return (no_subject && no_clip) || (no_subject && (op == GPC_DIFF || op == GPC_INT)) || (no_clip && op == GPC_INT);
}

void clip_in_arena(gpc_context* ctx, gpc_polygon* subject, gpc_polygon* clip, gpc_tristrip* result)
{
    if ((ctx->op == GPC_DIFF || ctx->op == GPC_INT) && subject->num_contours > 0 && clip->num_contours > 0)
        gpc_preselect_contours(ctx, subject, clip);
    gpc_build_lmt(ctx, subject, GPC_SUBJ);
    gpc_build_lmt(ctx, clip, GPC_CLIP);
    if (!ctx->lmt || ctx->out_of_memory)
        return;
    const double* heights = gpc_scanbeam_heights(ctx);
    if (!heights)
        return;
    gpc_sweep(ctx, heights);
    gpc_build_result(ctx, result);
}

} // namespace

void gpc_tristrip_clip(gpc_op op, gpc_polygon* subject, gpc_polygon* clip, gpc_tristrip* result)
{
    assert(subject && clip && result);
    if (!result)
        return;
    result->num_strips = 0;
    result->strips = nullptr;
    if (!subject || !clip)
        return;
    if (op < GPC_DIFF || op > GPC_UNION) {
        log_error("gpc_tristrip_clip: unknown operation %d\n", int(op));
        return;
    }
    if (is_empty_by_rule(op, subject, clip))
        return;

    gpc_context ctx = {};
    ctx.op = op;
    // Points into ctx itself, so ctx must not be copied or moved while in use.
    ctx.strips_end = &ctx.strips;
    clip_in_arena(&ctx, subject, clip, result);
    // Runs after a failed clip too, because preselection may already have negated counts in the
    // caller's polygons.
    gpc_restore_vertex_counts(subject);
    gpc_restore_vertex_counts(clip);
    if (ctx.out_of_memory) {
        result->num_strips = 0;
        result->strips = nullptr;
        log_error("gpc_tristrip_clip: the clip needs more than the %d bytes of its arena\n", GPC_STACK_CAPACITY);
    }
}

} // namespace swfplayer
