"""Shared helpers of the asset generators."""
